#pragma once
// The column model of the quote table. One class in two roles: a column record (quote
// field id, fixed catalogue position, title, shown flag) and the singleton that holds the
// catalogue of 59 columns and the user's shown columns, kept in the headers file of the
// data directory (named by the strings-table key "headDatName", root key "HeaderFileKey").
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class TableHeader {
public:
    using List = std::vector<TableHeader>;
    static constexpr std::size_t kNotFound = 0x7FFFFFFF;  // indexOfNetId without a match

    // The singleton: the catalogue and the default shown columns. The data directory is
    // the application state's; loadHeadersFile() takes it and remembers it for saving.
    static TableHeader& getInstance();

    TableHeader();  // the catalogue with the default shown columns, no data directory yet
    TableHeader(int32_t netId, int32_t tableColumnIndex, std::string titleName, bool isShow);  // a record

    // Catalogue and default columns, titled from the current strings table.
    static List createNetId();
    static List defaultShowHeader();

    // No headers file: the defaults are shown and written. A file that does not decode
    // (damaged, truncated, another root key, not a column list): the defaults are shown,
    // one line is logged and the file is left as it is until saveHeadersFile().
    void loadHeadersFile(const std::string& nuvelaDir);
    // Writes the shown columns to the headers file (the column chooser, on confirm).
    // Without a data directory nothing is written (logged).
    void saveHeadersFile() const;
    std::string headersFilePath() const;

    // Position of the first shown column of that field id, or kNotFound.
    std::size_t indexOfNetId(int32_t netId) const;

    const List& arrayHeaders() const { return arrayHeaders_; }
    const List& arrayShowHeaders() const { return arrayShowHeaders_; }
    void setArrayShowHeaders(List headers) { arrayShowHeaders_ = std::move(headers); }
    const std::string& nuvelaDir() const { return nuvelaDir_; }

    int32_t netId() const { return netId_; }
    int32_t tableColumnIndex() const { return tableColumnIndex_; }
    const std::string& title() const { return title_; }
    bool show() const { return show_; }

    std::string description() const;
    void showArrayHeaders() const;  // every catalogue record to the log

    // Archive form of one record; none when the record is not one.
    nlohmann::json encode() const;
    static std::optional<TableHeader> decode(const nlohmann::json& record);

    bool operator==(const TableHeader& other) const;

private:
    int32_t netId_ = 0;
    int32_t tableColumnIndex_ = 0;
    std::string title_;
    bool show_ = true;
    List arrayHeaders_;
    List arrayShowHeaders_;
    std::string nuvelaDir_;
};

}  // namespace nuvela
