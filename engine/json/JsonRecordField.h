#pragma once
// JSON records as component fields: scene files write them as JSON objects and the automation
// driver's `get` shows them the same way (absent optionals as null).
#include "engine/core/FieldIO.h"
#include "engine/json/JsonRecord.h"

namespace engine {

template <class T>
requires(JsonRecordType<T>) struct FieldIO<T> {
    static void read(const Json& j, T& v, LoadContext&) {
        try {
            v = fromJson<T>(j);
        } catch (const JsonRecordError& e) {
            throw FieldError(e.what());
        }
    }
    static Json write(const T& v) { return toJson(v); }
};

} // namespace engine
