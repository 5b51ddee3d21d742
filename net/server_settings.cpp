/*
 * Constructs the server settings together with a newly made connection pool.
 */
#include "net/server_settings.h"

#include "net/connection_pool.h"

ServerSettings::ServerSettings() : pool(std::make_shared<ConnectionPool>()) {}
