#pragma once
// The wrapper a record is stored in: the JSON object {"datas": <the record>}. The record type
// brings its own nlohmann-json mapping (to_json / from_json found by argument-dependent lookup,
// or an adl_serializer), e.g.
//   struct Progress { int stage = 0; std::string rocket; };
//   NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, stage, rocket)
#include <nlohmann/json.hpp>
#include <utility>

namespace game {

template <class T> struct DataForGeneric {
    T datas{};

    DataForGeneric() = default;
    explicit DataForGeneric(T value) : datas(std::move(value)) {}
};

template <class T> void to_json(nlohmann::json& j, const DataForGeneric<T>& d) {
    j = nlohmann::json::object();
    j["datas"] = d.datas;
}

// Throws nlohmann::json::exception when `j` is not an object with a "datas" of the record's shape.
template <class T> void from_json(const nlohmann::json& j, DataForGeneric<T>& d) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the record is not a JSON object", &j);
    j.at("datas").get_to(d.datas);
}

}  // namespace game
