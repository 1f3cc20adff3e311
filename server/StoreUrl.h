#pragma once
#include <memory>
#include <string>

#include "cloud/Store.h"

// Opens the store named by --db: "sqlite:PATH" or "postgresql://...".
// Throws StoreError (or std::invalid_argument for an unknown kind).
std::shared_ptr<cloud::Store> openStore(const std::string& url);
// The kind of store, for logs (never the URL: it may hold a password).
std::string storeKind(const std::string& url);
