#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An INI file held whole in memory, as Windows programs keep theirs:
// - section and key names match without regard to case;
// - a value is everything after the first "=" of its line, taken verbatim;
// - lines the editor does not touch (unknown sections and keys, comments, blank lines) are
//   written back exactly as they were read, in their order;
// - where a key or section appears twice, the first one is the one read and written.
class TIniFile
{
public:
    TIniFile() = default;

    // Far more than any settings, profile or tile information file holds.
    static constexpr std::size_t MaxFileBytes = std::size_t{4} << 20;

    // Reads fileName whole; a missing file reads as empty. Other failures, a file larger than
    // MaxFileBytes among them, throw EInOutError.
    explicit TIniFile(std::string fileName);

    static TIniFile FromText(std::string_view text);

    const std::string& FileName() const { return fileName_; }
    // Where UpdateFile writes: a copy read from one file can be saved as another.
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // Decimal or "0x" hexadecimal; missing or not a number gives the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    // Any non-zero integer is true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Keys of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // Key and value pairs of a section in file order, repeated keys included.
    std::vector<std::pair<std::string, std::string>>
    ReadSectionValues(std::string_view section) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void EraseSection(std::string_view section);

    std::string ToText() const;

    // Writes the whole file back to FileName(), atomically, making its folder first when
    // missing (a user's configuration or data folder on a first run). Throws EInOutError.
    void UpdateFile() const;

private:
    struct Line
    {
        std::string text; // the line as it stands in the file, without its line break
        std::string key;  // empty for comments, blank lines and lines without "="
        std::string value;
        bool crlf = false; // ended in CR LF: each line keeps its own line break
    };
    struct Section
    {
        std::string name;
        std::string header; // empty for the lines before the first section
        std::vector<Line> lines;
        bool headerCrlf = false;
    };

    void Parse(std::string_view text);
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    static const Line* FindKey(const Section& section, std::string_view key);

    std::string fileName_;
    std::vector<Section> sections_ = std::vector<Section>(1); // [0]: lines before any header
    bool crlf_ = false; // the line break of new lines: CR LF when the file has any
    bool byteOrderMark_ = false;
};
