# Writes a C++ source holding PNG files as byte arrays, in the given order.
#   cmake -DOUTPUT=file.cpp -DINPUTS="a.png|b.png" -P embed_png_files.cmake
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(arrays "")
set(entries "")
set(index 0)
foreach(input ${INPUTS})
  file(READ ${input} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
         bytes "${bytes}")
  file(SIZE ${input} size)
  string(APPEND arrays "const unsigned char image${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "    {image${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new
     "// Generated from the icon files at build time; do not edit.\n"
     "#include \"ui/main_icon_data.h\"\n\nnamespace {\n${arrays}}  // namespace\n\n"
     "const EmbeddedPng MainIconImages[] = {\n${entries}};\n"
     "const std::size_t MainIconImageCount = ${index};\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
