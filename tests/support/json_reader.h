// Reads the JSON our tools print, for tests: a small recursive parser into
// values that are looked into by key and index. A text that is not JSON is a
// test failure naming where it stops.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

// One value of any kind, where type tells which of the other fields holds it. A fresh Json is
// null, and the parser relies on that.
struct Json {
    enum Type { kNull, kBool, kNumber, kText, kArray, kObject } type = kNull;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;  // in written order

    bool Has(const std::string& key) const {
        for (const auto& m : members)
            if (m.first == key) return true;
        return false;
    }
    // A missing key or index is a test failure and reads as null.
    const Json& operator[](const std::string& key) const {
        // Duplicate keys are all kept in members, and the first one written is the one found.
        for (const auto& m : members)
            if (m.first == key) return m.second;
        ADD_FAILURE() << "JSON object has no member '" << key << "'";
        return Null();
    }
    const Json& operator[](size_t index) const {
        if (index < items.size()) return items[index];
        ADD_FAILURE() << "JSON array has no item " << index << " (size " << items.size() << ")";
        return Null();
    }
    // Counts items of an array or members of an object; text, numbers and null give 0.
    size_t size() const { return type == kArray ? items.size() : members.size(); }
    int64_t Int() const { return int64_t(number); }
    // Goes through int64_t so that a negative number wraps to its bits: -1 gives 0xFFFFFFFF, and
    // 4294967295 gives the same.
    uint32_t Word() const { return uint32_t(int64_t(number)); }
    static const Json& Null() {
        // One lasting null shared by failed lookups, so a chain such as doc["a"]["b"] notes its
        // failures and goes on instead of crashing.
        static const Json null;
        return null;
    }
};

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : s_(text) {}

    // false and *error when the text is not one JSON value.
    bool Parse(Json* out, std::string* error) {
        // Only white space may follow the value. pos_ stays where parsing stopped: "[1 2]" reports
        // offset 3 and '2]'. On failure out may hold the part already read.
        if (!Value(out, 0) || (Space(), pos_ != s_.size())) {
            *error = "not JSON at offset " + std::to_string(pos_) + ": '" + s_.substr(pos_, 40) + "'";
            return false;
        }
        return true;
    }

private:
    void Space() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool Eat(char c) {
        Space();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Moves on only after a full match, so a failed try leaves pos_ for the next alternative.
    bool Word(const char* word) {
        size_t n = std::strlen(word);
        if (s_.compare(pos_, n, word) != 0) return false;
        pos_ += n;
        return true;
    }
    bool Text(std::string* out) {
        if (!Eat('"')) return false;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (c != '\\') {
                if (static_cast<unsigned char>(c) < 0x20) return false;
                *out += c;
                continue;
            }
            if (pos_ >= s_.size()) return false;
            char e = s_[pos_++];
            const char* plain = "\"\\/bfnrt";
            const char* meant = "\"\\/\b\f\n\r\t";
            // strchr also finds the terminating zero, so e must be checked too, or a zero byte
            // after a backslash would pass as an escape.
            if (const char* p = std::strchr(plain, e); p && e) {
                *out += meant[p - plain];
            } else if (e == 'u' && pos_ + 4 <= s_.size()) {
                unsigned long code = std::strtoul(s_.substr(pos_, 4).c_str(), nullptr, 16);
                pos_ += 4;
                if (code > 0xFF) return false;  // our tools write Latin-1 bytes only
                *out += char(code);
            } else {
                return false;
            }
        }
        // Fails when the text ran out before the closing quote.
        return Eat('"');
    }
    bool Value(Json* v, int depth) {
        // Bounds the recursion: the outermost value has depth 0, and one at depth 65 is refused.
        if (depth > 64) return false;
        Space();
        if (pos_ >= s_.size()) return false;
        char c = s_[pos_];
        if (c == '{') {
            ++pos_;
            v->type = Json::kObject;
            // The empty object is taken here because the loop demands a member, which also refuses
            // a comma before the closing brace.
            if (Eat('}')) return true;
            do {
                std::pair<std::string, Json> member;
                if (!Text(&member.first) || !Eat(':') || !Value(&member.second, depth + 1)) return false;
                v->members.push_back(std::move(member));
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            ++pos_;
            v->type = Json::kArray;
            if (Eat(']')) return true;
            do {
                // The item is parsed in its place in the array; deeper values grow only their own
                // vectors, so the pointer stays valid.
                v->items.emplace_back();
                if (!Value(&v->items.back(), depth + 1)) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            v->type = Json::kText;
            return Text(&v->text);
        }
        if (Word("true") || Word("false")) {
            v->type = Json::kBool;
            // The word just passed ends in "ue" if it was true and in "se" if false.
            v->boolean = s_[pos_ - 1] == 'e' && s_[pos_ - 2] == 'u';
            return true;
        }
        if (Word("null")) return true;
        const char* begin = s_.c_str() + pos_;
        char* end = nullptr;
        v->number = std::strtod(begin, &end);
        // strtod takes more than JSON does, so the first character must be a minus or a digit;
        // this turns away +1, .5 and nan.
        if (end == begin || !(c == '-' || std::isdigit(static_cast<unsigned char>(c)))) return false;
        v->type = Json::kNumber;
        pos_ += size_t(end - begin);
        return true;
    }

    // Held by reference: the text must outlive the parser.
    const std::string& s_;
    size_t pos_ = 0;
};

// Returns even after a failure, with whatever was read until then.
inline Json ParseJson(const std::string& text) {
    Json value;
    std::string error;
    if (!JsonParser(text).Parse(&value, &error)) ADD_FAILURE() << error;
    return value;
}

}  // namespace test
