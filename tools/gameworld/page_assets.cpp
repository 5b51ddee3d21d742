/*
 * Supplies the style and script text that Head in pages.cpp writes into every page. Each function
 * builds its string on the first call and returns a reference to the same object from then on; the
 * language makes that first build safe when several threads arrive together. Both texts find their
 * targets by the ids and classes that pages.cpp writes, such as stock1, server_time or
 * village_map. A name changed on one side therefore has to be changed on the other, and nothing
 * reports a mismatch when the program is built.
 */
#include "page_assets.h"

// Neither text may hold any of the strings the bot looks for in the pages
// (input tags, cookie headers, field map or resource bar markers): they sit in
// the head, in front of every marker.

const std::string& StyleSheet() {
    // The raw string ends only at its own closing mark, so quotes and brackets inside need no
    // escapes. Some rules are tied to numbers in pages.cpp. The village map is 536 by 300 pixels,
    // and FieldSpot works from its middle, 268 and 150. A field-level badge is 22 pixels wide, and
    // FieldMap moves it back by 11 to centre it. The resource icons share one blank image, so the
    // background colours of res1 to res5 are what tells them apart: the first four for the stocks,
    // the fifth for crop.
    static const std::string kStyle = R"CSS(
html { background-color: #f5f5f5; }
body { margin: 0; padding: 0; font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 12px; color: #000; background-color: #fff; }
a { color: #252; text-decoration: none; }
a:hover { color: #0a0; text-decoration: underline; }
a:visited { color: #252; }
img { border: 0; }
h1 { font-size: 20px; font-weight: normal; color: #333; margin: 0 0 12px 0; padding-top: 8px; }
h1 span.level { font-size: 14px; color: #777; }
h2 { font-size: 14px; margin: 10px 0 6px 0; }
table { border-collapse: collapse; empty-cells: show; }
table th { background-color: #efefef; font-weight: bold; padding: 2px 7px; text-align: left; }
table td { padding: 2px 7px; vertical-align: top; }
table thead th { border-bottom: 1px solid #c0c0c0; }
table tbody tr.current td, table tbody tr:hover td { background-color: #f3f8e8; }
table.transparent td, table.transparent th { background: none; border: 0; }
div.wrapper { width: 980px; margin: 0 auto; position: relative; }
#header { height: 100px; background: #3a5a1a; position: relative; }
#header #logo { position: absolute; left: 12px; top: 18px; width: 170px; height: 64px; color: #fff; font-size: 26px; font-weight: bold; letter-spacing: 2px; }
#top_menu { position: absolute; left: 220px; top: 24px; }
#top_menu a { display: inline-block; width: 72px; height: 56px; margin-right: 6px; color: #fff; text-align: center; padding-top: 36px; box-sizing: border-box; }
#top_menu a.selected { background-color: #567a2e; border-radius: 6px; }
#top_menu a#tab1 { background-position: 0 0; }
#top_menu a#tab2 { background-position: -72px 0; }
#top_menu a#tab3 { background-position: -144px 0; }
#top_menu a#tab4 { background-position: -216px 0; }
#top_menu a#tab5 { background-position: -288px 0; }
#middle { position: relative; min-height: 520px; }
#side_menu { position: absolute; left: 0; top: 0; width: 140px; padding: 10px 0 0 10px; }
#side_menu p { margin: 0 0 14px 0; line-height: 18px; }
#side_menu a { display: block; color: #333; }
#side_menu a:hover { color: #0a0; }
#content { margin-left: 160px; width: 540px; padding: 10px 20px 20px 20px; min-height: 480px; }
#side_panel { position: absolute; right: 0; top: 10px; width: 220px; }
#side_panel table { width: 100%; }
#side_panel td.dot { width: 14px; color: #999; }
#side_panel td.link a { color: #252; }
#side_panel tr.current td.dot { color: #0a0; font-weight: bold; }
#stock_bar { position: relative; height: 30px; margin: 6px 0 0 160px; }
#stock_bar table { font-size: 11px; white-space: nowrap; }
#stock_bar td { padding: 2px 3px; vertical-align: middle; }
#stock_bar img { width: 18px; height: 12px; }
#stock_bar td.cons { padding-left: 14px; }
img.res1 { background-color: #8b5a2b; }
img.res2 { background-color: #c96f3b; }
img.res3 { background-color: #8c8c8c; }
img.res4 { background-color: #e4c446; }
img.res5 { background-color: #b7a24c; }
img.clock { width: 18px; height: 12px; background-color: #9ab; }
#village_map { position: relative; width: 536px; height: 300px; background-color: #cfe3a8; border-radius: 150px; margin: 10px 0 16px 0; }
#village_map img.field-level { position: absolute; width: 22px; height: 22px; border-radius: 11px; background-color: #fff8; text-align: center; }
#production, #troops, #movements, #surroundings { width: 100%; margin-bottom: 14px; }
#production td.num, #troops td.num { text-align: right; }
#surroundings td { text-align: center; width: 11%; font-size: 10px; }
#surroundings td.own { background-color: #e7f2d4; font-weight: bold; }
#surroundings td.water { background-color: #d9ead3; }
#surroundings td.occupied { background-color: #f4e2c8; }
#production_values, #level_table { width: 100%; margin-bottom: 10px; }
#level_table td { text-align: right; }
#upgrade { line-height: 22px; background-color: #fafafa; border: 1px solid #ddd; padding: 6px 10px; }
#upgrade img { vertical-align: middle; margin-right: 2px; }
#profile, #villages, #overview, #warehouse { width: 100%; margin-bottom: 16px; }
#profile td.details { width: 50%; }
#villages td.name a { font-weight: bold; }
#villages span.mark { color: #777; font-size: 11px; }
#overview td.village { font-weight: bold; }
#overview span.none, #warehouse span.none { color: #aaa; }
#overview_tabs a { display: inline-block; padding: 3px 10px; margin-right: 3px; background-color: #eee; }
#overview_tabs a.selected { background-color: #cde0b0; }
#login_fields { margin: 10px 0; }
#login_fields th { width: 90px; }
#login_fields input.text { width: 160px; }
#login_fields span.note { color: #d00; font-weight: bold; margin-left: 8px; }
p.remember { margin: 6px 0 10px 90px; }
p.btn { margin-left: 90px; }
p.error, span.error { color: #d00; }
#news { margin-top: 20px; border-top: 1px dotted #ccc; padding-top: 6px; }
#news h3 { font-size: 12px; margin: 6px 0 2px 0; }
#news p { margin: 0 0 6px 0; color: #555; }
#search { margin-top: 16px; }
#search input.text { width: 120px; }
#footer { clear: both; margin: 20px 0 0 0; padding: 10px 0; border-top: 1px solid #ccc; text-align: center; color: #888; font-size: 11px; }
#footer a { color: #666; margin: 0 6px; }
#stime { position: absolute; right: 10px; top: 4px; color: #dfd; font-size: 11px; }
.none { color: #aaa; }
.c { color: #999; }
)CSS";
    // The object lives until the program ends, so callers may keep the reference.
    return kStyle;
}

// onLoad runs once the page has loaded. It turns the stock cells it finds into counters, then
// starts a timer that moves the clock, the stocks and the countdowns once a second. Missing
// elements are skipped, which the login page needs because it has no resource bar; there, onLoad
// also fills the hidden screen field of login_form. ShowHelp returns false so that the link on the
// build page, whose onclick returns that value, does not jump to the top of the page.
const std::string& ClientScript() {
    // Stocks are worked out anew from the starting amount and the time passed, so rounding and
    // late timer ticks do not add up. A cell with 750/800 and title 60 shows 780 after half an
    // hour; after a full hour 810 is cut to 800. A falling stock stops at 0. Durations need three
    // parts: 1:01:05 reads as 3665 seconds, and any other number of parts counts as 0. The server
    // clock simply adds a second each tick and wraps at 86400, so 23:59:59 is followed by 0:00:00.
    static const std::string kScript = R"JS(
var quorvel = window.quorvel || {};
quorvel.started = new Date().getTime();
quorvel.serverOffset = 0;
function pad2(n) { return n < 10 ? '0' + n : '' + n; }
function formatDuration(seconds) {
    var h = Math.floor(seconds / 3600), m = Math.floor(seconds / 60) % 60, s = seconds % 60;
    return h + ':' + pad2(m) + ':' + pad2(s);
}
function parseDuration(text) {
    var parts = text.split(':');
    if (parts.length != 3) return 0;
    return parseInt(parts[0], 10) * 3600 + parseInt(parts[1], 10) * 60 + parseInt(parts[2], 10);
}
function serverClock() {
    var node = document.getElementById('server_time');
    if (!node) return;
    var seconds = parseDuration(node.innerHTML) + 1;
    node.innerHTML = formatDuration(seconds % 86400);
}
function resourceCounter(id) {
    var node = document.getElementById(id);
    if (!node) return null;
    var parts = node.innerHTML.split('/');
    return {
        node: node,
        amount: parseInt(parts[0], 10),
        capacity: parseInt(parts[1], 10),
        perHour: parseInt(node.getAttribute('title'), 10),
        start: new Date().getTime()
    };
}
function advanceResources() {
    for (var i = 0; i < quorvel.counters.length; i++) {
        var c = quorvel.counters[i];
        var hours = (new Date().getTime() - c.start) / 3600000;
        var now = Math.floor(c.amount + c.perHour * hours);
        if (now > c.capacity) now = c.capacity;
        if (now < 0) now = 0;
        c.node.innerHTML = now + '/' + c.capacity;
    }
}
function countdowns() {
    var nodes = document.getElementsByClassName('countdown');
    for (var i = 0; i < nodes.length; i++) {
        var left = parseDuration(nodes[i].innerHTML) - 1;
        nodes[i].innerHTML = left > 0 ? formatDuration(left) : '0:00:00';
    }
}
function ShowHelp(topic) {
    var box = document.getElementById('help_box');
    if (!box) return false;
    box.style.display = 'block';
    box.setAttribute('data-topic', topic);
    return false;
}
function closeHelp() {
    var box = document.getElementById('help_box');
    if (box) box.style.display = 'none';
    return false;
}
function onLoad() {
    quorvel.counters = [];
    var ids = ['stock1', 'stock2', 'stock3', 'stock4'];
    for (var i = 0; i < ids.length; i++) {
        var c = resourceCounter(ids[i]);
        if (c) quorvel.counters.push(c);
    }
    window.setInterval(function () {
        serverClock();
        advanceResources();
        countdowns();
    }, 1000);
    var form = document.forms['login_form'];
    if (form && form.screen) form.screen.value = screen.width + ':' + screen.height;
}
window.onload = onLoad;
)JS";
    return kScript;
}
