// A small JSON writer: objects and arrays opened and closed in order, commas
// and indentation kept by the writer, texts escaped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class JsonWriter {
public:
    // Members of an object: Key() first; elements of an array: no key.
    JsonWriter& Key(const std::string& name);
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Text(const std::string& text);
    JsonWriter& Number(int64_t value);
    // Not-a-number and the infinities have no JSON form: they are written null.
    JsonWriter& Real(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    const std::string& str() const { return out_; }

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool after_key_ = false;
};

}  // namespace host
