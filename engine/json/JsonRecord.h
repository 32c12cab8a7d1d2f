#pragma once
// Plain records read from JSON text by member name. A record lists its members once:
//
//   struct GameInfo {
//       int version = 0;
//       std::optional<std::string> appId;
//       static void jsonMembers(engine::JsonMembers<GameInfo>& m) {
//           m("version", &GameInfo::version)("appId", &GameInfo::appId);
//       }
//   };
//   auto read = engine::readJsonRecord<GameInfo>(text);
//   if (!read) Log::warning("{}", read.error); else use(*read.value);
//
// A member missing from the text keeps the record's default. Text that is not JSON, a top level
// that is not an object, or a member of the wrong kind fails with an error naming the member path
// ("gameInfo[2].version"). Member types: bool, integers (range-checked), floating point,
// std::string, std::optional (null reads as empty), std::vector, std::map with string keys,
// nlohmann::json, and other records.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

template <class T> class JsonMembers;

template <class T>
concept JsonRecordType = std::is_class_v<T> && requires(JsonMembers<T>& m) {
    T::jsonMembers(m);
};

// Thrown while reading; readJsonRecord turns it into an error text.
struct JsonRecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T> struct JsonResult {
    std::optional<T> value;
    std::string error;
    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

namespace json_detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

inline const char* kindName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number with a fraction";
    case nlohmann::json::value_t::binary:
        return "binary data";
    case nlohmann::json::value_t::discarded:
        return "nothing";
    }
    return "something else";
}

[[noreturn]] inline void wrongKind(const std::string& path, const char* expected, const nlohmann::json& j) {
    const std::string where = path.empty() ? "the text" : "member \"" + path + "\"";
    throw JsonRecordError(where + " should be " + expected + ", not " + kindName(j));
}

inline std::string memberPath(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

template <class V> void read(const nlohmann::json& j, V& out, const std::string& path);
template <class V> nlohmann::json write(const V& value);

} // namespace json_detail

// Visits a record's members, to read them from a JSON object or to write them into one.
template <class T> class JsonMembers {
  public:
    template <class M> JsonMembers& operator()(const char* name, M T::*member) {
        if (in_) {
            auto it = in_->find(name);
            if (it != in_->end())
                json_detail::read(*it, target_->*member, json_detail::memberPath(path_, name));
        } else {
            (*out_)[name] = json_detail::write(source_->*member);
        }
        return *this;
    }

    static void read(const nlohmann::json& in, T& target, const std::string& path) {
        JsonMembers m;
        m.in_ = &in;
        m.target_ = &target;
        m.path_ = path;
        T::jsonMembers(m);
    }
    static nlohmann::json write(const T& source) {
        nlohmann::json out = nlohmann::json::object();
        JsonMembers m;
        m.out_ = &out;
        m.source_ = &source;
        T::jsonMembers(m);
        return out;
    }

  private:
    JsonMembers() = default;
    const nlohmann::json* in_ = nullptr;
    T* target_ = nullptr;
    nlohmann::json* out_ = nullptr;
    const T* source_ = nullptr;
    std::string path_;
};

namespace json_detail {

template <class V> void read(const nlohmann::json& j, V& out, const std::string& path) {
    if constexpr (std::is_same_v<V, nlohmann::json>) {
        out = j;
    } else if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) wrongKind(path, "a boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        if (!j.is_number_integer()) wrongKind(path, "an integer", j);
        bool fits;
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            fits = u <= static_cast<std::uint64_t>(std::numeric_limits<V>::max());
            if (fits) out = static_cast<V>(u);
        } else {
            const auto s = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<V>)
                fits = s >= static_cast<std::int64_t>(std::numeric_limits<V>::min()) &&
                       s <= static_cast<std::int64_t>(std::numeric_limits<V>::max());
            else
                fits = s >= 0 && static_cast<std::uint64_t>(s) <= std::numeric_limits<V>::max();
            if (fits) out = static_cast<V>(s);
        }
        if (!fits) throw JsonRecordError("member \"" + path + "\" is out of range: " + j.dump());
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) wrongKind(path, "a number", j);
        out = j.get<V>();
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) wrongKind(path, "a string", j);
        out = j.get_ref<const std::string&>();
    } else if constexpr (IsOptional<V>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename V::value_type value{};
            read(j, value, path);
            out = std::move(value);
        }
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) wrongKind(path, "an array", j);
        V list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename V::value_type item{};
            read(j[i], item, path + "[" + std::to_string(i) + "]");
            list.push_back(std::move(item));
        }
        out = std::move(list);
    } else if constexpr (IsStringMap<V>::value) {
        if (!j.is_object()) wrongKind(path, "an object", j);
        V map;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename V::mapped_type item{};
            read(it.value(), item, memberPath(path, it.key()));
            map.emplace(it.key(), std::move(item));
        }
        out = std::move(map);
    } else if constexpr (JsonRecordType<V>) {
        if (!j.is_object()) wrongKind(path, "an object", j);
        JsonMembers<V>::read(j, out, path);
    } else {
        static_assert(sizeof(V) == 0, "this member type cannot be read from JSON");
    }
}

template <class V> nlohmann::json write(const V& value) {
    if constexpr (std::is_same_v<V, nlohmann::json> || std::is_arithmetic_v<V> ||
                  std::is_same_v<V, std::string>) {
        return value;
    } else if constexpr (IsOptional<V>::value) {
        return value ? write(*value) : nlohmann::json();
    } else if constexpr (IsVector<V>::value) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& item : value)
            list.push_back(write(item));
        return list;
    } else if constexpr (IsStringMap<V>::value) {
        nlohmann::json map = nlohmann::json::object();
        for (const auto& [k, item] : value)
            map[k] = write(item);
        return map;
    } else if constexpr (JsonRecordType<V>) {
        return JsonMembers<V>::write(value);
    } else {
        static_assert(sizeof(V) == 0, "this member type cannot be written as JSON");
    }
}

} // namespace json_detail

// Reads a record from a parsed JSON object; throws JsonRecordError.
template <JsonRecordType T> T fromJson(const nlohmann::json& j) {
    T record{};
    json_detail::read(j, record, "");
    return record;
}

// Reads a record from text; the error says why when it fails. Never throws.
template <JsonRecordType T> JsonResult<T> readJsonRecord(std::string_view text) {
    JsonResult<T> result;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        result.error = std::string("The text is not JSON: ") + e.what();
        return result;
    }
    try {
        result.value = fromJson<T>(j);
    } catch (const std::exception& e) { // JsonRecordError, or an allocation failure
        result.error = e.what();
    }
    return result;
}

template <JsonRecordType T> nlohmann::json toJson(const T& record) {
    return json_detail::write(record);
}
// The record as one line of JSON text, absent optionals as null.
template <JsonRecordType T> std::string writeJsonRecord(const T& record) {
    return toJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine
