#pragma once

#include <optional>
#include <string>

// What a field of one automation type carries: its instruction and the result a reader
// shows before it updates the field.
struct FieldCode
{
    std::string instruction;
    std::string result;
};

// The field for an automation field type, or nothing for types the engine does not insert.
// fileName is the document's file name; the date is today's, in local time.
std::optional<FieldCode> fieldCodeFor(int type, const std::string &fileName);
