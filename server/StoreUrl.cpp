/*
 * Chooses the storage backend from the start of the URL. openStore() asks storeKind(), so both
 * accept the same prefixes.
 */
#include "server/StoreUrl.h"

#include <stdexcept>

#include "cloud/postgres/PostgresStore.h"
#include "cloud/sqlite/SqliteStore.h"

std::string storeKind(const std::string& url) {
    if (url.rfind("sqlite:", 0) == 0) return "sqlite";
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return "postgresql";
    return "";
}

std::shared_ptr<cloud::Store> openStore(const std::string& url) {
    std::string kind = storeKind(url);
    // Cuts the 7 characters of the prefix: sqlite:data/a.db opens data/a.db. PostgreSQL gets its
    // URL whole.
    if (kind == "sqlite") return std::make_shared<cloud::SqliteStore>(url.substr(7));
    if (kind == "postgresql") return std::make_shared<cloud::PostgresStore>(url);
    throw std::invalid_argument("--db takes sqlite:PATH or postgresql://...");
}
