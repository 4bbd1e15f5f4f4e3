/*
 * Each call opens its own database handle on the given file, runs the SQL through it and returns
 * any open error unchanged. Only Execute passes the create flag, so Query fails on a missing file.
 */
#include "platform/prefs/SqliteFileTool.hpp"

#include "platform/prefs/detail/SqliteDatabase.hpp"

namespace jw::sqlite_tool {

Status Execute(const std::filesystem::path& file, std::string_view sql) {
    auto db = prefs_detail::Database::Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return Error{db.error()};
    return db->Exec(sql);
}

Result<std::vector<std::string>> Query(const std::filesystem::path& file, std::string_view sql) {
    auto db = prefs_detail::Database::Open(file, SQLITE_OPEN_READWRITE);
    if (!db) return Error{db.error()};
    return db->QueryRows(sql);
}

}  // namespace jw::sqlite_tool
