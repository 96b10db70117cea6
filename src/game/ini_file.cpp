/*
 * Splits INI text into sections of lines, each line keeping its raw text beside the key and value
 * found in it. Lookups use the key and value, while ToText joins the raw texts, so a write must
 * change both together. Section 0 holds the lines before the first header and is always present:
 * name searches and erasing start at 1, and sections_.back() is valid even for an empty file.
 */
#include "game/ini_file.h"

#include "game/convert.h"
#include "gfx/file_io.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

char LowerAscii(char c)
{
    // Only ASCII letters fold; the bytes of other UTF-8 letters must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName))
{
    Parse(ReadFileWithin(fileName_, MaxFileBytes).value_or(std::string()));
}

TIniFile TIniFile::FromText(std::string_view text)
{
    TIniFile ini;
    ini.Parse(text);
    return ini;
}

void TIniFile::Parse(std::string_view text)
{
    // Section 0 must exist before the loop, which adds lines to the last section.
    sections_.assign(1, Section{});
    if (text.starts_with(Utf8ByteOrderMark)) {
        byteOrderMark_ = true;
        text.remove_prefix(Utf8ByteOrderMark.size());
    }
    crlf_ = text.find("\r\n") != std::string_view::npos;

    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a break leaves end at npos; npos + 1 would wrap to 0, remove nothing
        // and loop for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const bool crlf = end != std::string_view::npos && !raw.empty() && raw.back() == '\r';
        if (crlf)
            raw.remove_suffix(1);

        const std::string_view trimmed = Trimmed(raw);
        if (trimmed.starts_with('[')) {
            // The last bracket closes the name: "[a]b]" is named "a]b". In "[Main]" close is 5, so
            // 4 characters are taken. Without a closing bracket the name runs to the end of the
            // line.
            auto close = trimmed.rfind(']');
            auto name = trimmed.substr(1, close == 0 || close == std::string_view::npos
                                              ? std::string_view::npos
                                              : close - 1);
            sections_.push_back(Section{std::string(Trimmed(name)), std::string(raw), {}, crlf});
            continue;
        }
        Line line{std::string(raw), {}, {}, crlf};
        const auto equals = raw.find('=');
        if (equals != std::string_view::npos && !trimmed.starts_with(';') &&
            !trimmed.starts_with('#')) {
            // The key is trimmed but the value is not: "Size = 5" gives "Size" and " 5". A line
            // such as "=5" gets an empty key, which the lookups pass over.
            line.key = Trimmed(raw.substr(0, equals));
            line.value = raw.substr(equals + 1);
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const
{
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (SameName(sections_[i].name, name))
            return &sections_[i];
    return nullptr;
}

TIniFile::Section* TIniFile::FindSection(std::string_view name)
{
    // Casting const away is sound here, as this overload runs only on a non-const object.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const TIniFile::Line* TIniFile::FindKey(const Section& section, std::string_view key)
{
    for (const Line& line : section.lines)
        if (!line.key.empty() && SameName(line.key, key))
            return &line;
    return nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& defaultValue) const
{
    const Section* found = FindSection(section);
    const Line* line = found ? FindKey(*found, key) : nullptr;
    return line ? line->value : defaultValue;
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const
{
    // A missing key reads as empty text, which is no number, so it ends at the default just as a
    // malformed value does.
    return TryStrToInt(ReadString(section, key, std::string())).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // Words such as "true" are not numbers and give the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    return found && FindKey(*found, key);
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    for (auto& [key, value] : ReadSectionValues(section))
        keys.push_back(key);
    return keys;
}

std::vector<std::pair<std::string, std::string>>
TIniFile::ReadSectionValues(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> values;
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (!line.key.empty())
                values.emplace_back(line.key, line.value);
    return values;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    Section* target = FindSection(section);
    if (!target) {
        // Keep a blank line between the previous section and the new one.
        auto& previous = sections_.back().lines;
        // The separator goes into the previous section's lines, and none is added when that
        // section is empty or already ends in a blank line.
        if (!previous.empty() && !Trimmed(previous.back().text).empty())
            previous.push_back(Line{{}, {}, {}, crlf_});
        sections_.push_back(
            Section{std::string(section), "[" + std::string(section) + "]", {}, crlf_});
        // Taken after push_back, which may move the sections and leave earlier pointers and
        // references dangling.
        target = &sections_.back();
    }
    for (Line& line : target->lines) {
        if (!line.key.empty() && SameName(line.key, key)) {
            line.value = value;
            // The text is rebuilt from the stored key, so its spelling in the file stays, but
            // blanks around "=" before the write go: "Size = 5" set to 6 becomes "Size=6".
            line.text = line.key + "=" + line.value;
            return;
        }
    }
    // New keys go after the section's last non-blank line, ahead of the blank separator.
    auto insertAt = target->lines.end();
    // With the lines "A=1" and "", insertAt steps back once and the new key lands between them. If
    // all lines are blank, it lands right below the header.
    while (insertAt != target->lines.begin() && Trimmed(std::prev(insertAt)->text).empty())
        --insertAt;
    std::string text = std::string(key) + "=" + std::string(value);
    target->lines.insert(insertAt, Line{text, std::string(key), std::string(value), crlf_});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view section)
{
    // Every section of that name goes, or a later duplicate would become the one read. Going
    // backwards keeps the indexes still to be visited valid after each erase, and stopping at 1
    // spares section 0.
    for (std::size_t i = sections_.size(); i-- > 1;)
        if (SameName(sections_[i].name, section))
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string TIniFile::ToText() const
{
    auto newline = [](bool crlf) { return crlf ? "\r\n" : "\n"; };
    std::string text = byteOrderMark_ ? std::string(Utf8ByteOrderMark) : std::string();
    for (const Section& section : sections_) {
        // Section 0 has no header, and writing one would put an empty line at the top.
        if (&section != &sections_.front())
            text += section.header + newline(section.headerCrlf);
        for (const Line& line : section.lines)
            text += line.text + newline(line.crlf);
    }
    return text;
}

void TIniFile::UpdateFile() const
{
    std::error_code ignored; // a folder that cannot be made fails the write below, reported
    std::filesystem::create_directories(std::filesystem::path(fileName_).parent_path(), ignored);
    WriteFileAtomically(fileName_, ToText());
}
