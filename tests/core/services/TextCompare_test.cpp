#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

#include "core/model/TsObject.h"
#include "core/services/TextCompare.h"

namespace {

// Case folding as it was done through the C library, one character at a time in
// the process's locale: what the folding of the code must keep giving.
std::string LibraryFold(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool LibraryEquals(const std::string& left, const std::string& right) {
    return left.size() == right.size() && LibraryFold(left) == LibraryFold(right);
}

// Sets the locale of the process for one test and puts the former one back.
class CLocaleScope {
public:
    explicit CLocaleScope(const char* name) : former_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocaleScope() { std::setlocale(LC_ALL, former_.c_str()); }
    bool Set() const { return set_; }

private:
    std::string former_;
    bool set_ = false;
};

std::string EveryByte() {
    std::string bytes;
    for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
    return bytes;
}

struct NamePair {
    std::string left, right;
};

// ASCII, Latin-1 bytes (not UTF-8 on their own), multi-byte UTF-8 names whose
// letters have capitals of their own, and names differing only in blanks.
const NamePair kNames[] = {
    {"Index", "index"},
    {"MENU_1-b", "menu_1-B"},
    {"page[1]", "PAGE{1}"},                   // "[" and "{" are 0x20 apart like letters
    {"at@", "AT`"},                           // so are "@" and "`"
    {"\xC4pfel", "\xE4pfel"},                 // Latin-1 "Äpfel" / "äpfel"
    {"caf\xC9", "CAF\xE9"},                   // Latin-1 "cafÉ" / "CAFé"
    {"\xC3\x84pfel", "\xC3\xA4pfel"},         // UTF-8 "Äpfel" / "äpfel"
    {"\xD0\x9C\xD0\xB8\xD1\x80", "\xD0\xBC\xD0\xB8\xD1\x80"},  // UTF-8 "Мир" / "мир"
    {"\xCE\xA3", "\xCF\x83"},                 // UTF-8 "Σ" / "σ"
    {"\xE2\x84\xAA", "k"},                    // UTF-8 Kelvin sign
    {EveryByte(), LibraryFold(EveryByte())},
    {" Index ", "index"},
    {"\tAbout\r\n", "ABOUT"},
    {"", " "},
    {"a b", "A  B"},
};

}  // namespace

// The folding of names, type names and keywords gives what the C library's
// tolower gave, byte for byte, in the C locale and in a UTF-8 one: only ASCII
// letters change, however a name is spelt.
TEST(TextCompare, FoldsAsTheCLibraryDidInTheCAndUtf8Locales) {
    for (const char* locale : {"C", "C.UTF-8"}) {
        const CLocaleScope scope(locale);
        ASSERT_TRUE(scope.Set()) << locale;
        for (const NamePair& pair : kNames) {
            for (const std::string& name : {pair.left, pair.right})
                EXPECT_EQ(FoldCase(name), LibraryFold(name)) << locale << ": " << name;
            EXPECT_EQ(EqualsNoCase(pair.left, pair.right), LibraryEquals(pair.left, pair.right))
                << locale << ": " << pair.left << " / " << pair.right;
            const std::string trimmedLeft = TrimWhiteSpace(pair.left), trimmedRight = TrimWhiteSpace(pair.right);
            EXPECT_EQ(SameName(pair.left, pair.right), LibraryEquals(trimmedLeft, trimmedRight))
                << locale << ": " << pair.left << " / " << pair.right;
        }
    }
}
