#pragma once
// A record stored as JSON text ({"datas": ...}) under one preference key, scrambled through
// PlayerPrefsHelper when needEncrypt is set, in the clear otherwise.
//   PlayerPrefsRepositoryBase<Progress> repo{"progress", true};
//   repo.Save({3, "red"});
//   auto read = repo.Read();      // value, nothing stored, or why the stored text is unusable
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/prefs.h"
#include "game/diagnostics/c_debug.h"
#include "game/persistence/data_for_generic.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/persistence/save_load_repository.h"

namespace game {

template <class T> class PlayerPrefsRepositoryBase : public SaveLoadRepository<T> {
public:
    struct ReadResult {
        std::optional<T> value;  // empty when nothing is stored or the text is unusable
        std::string error;       // why the stored text is unusable; empty otherwise
        bool ok() const { return error.empty(); }
    };

    std::string prefsKey;
    bool needEncrypt = false;

    PlayerPrefsRepositoryBase() = default;
    PlayerPrefsRepositoryBase(std::string key, bool encrypt)
        : prefsKey(std::move(key)), needEncrypt(encrypt) {}

    // Scrambled records are saved to disk at once; plain ones with the store's next save.
    void Save(const T& value) override {
        // Text that is not UTF-8 inside the record is written as U+FFFD rather than thrown on.
        const std::string text = nlohmann::json(DataForGeneric<T>(value))
                                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (needEncrypt)
            PlayerPrefsHelper::SetString(prefsKey, text);
        else
            engine::Prefs::SetString(prefsKey, text);
    }

    bool TryGetSave() override {
        return engine::Prefs::HasKey(needEncrypt ? PlayerPrefsHelper::ScrambledKey(prefsKey) : prefsKey);
    }

    // T{} when nothing is stored. A stored text that is not the record gives T{} as well and an
    // error line; Read() hands the reason to callers that need it.
    T Load() override {
        ReadResult r = Read();
        if (!r.ok()) CDebug::LogError("PlayerPrefsRepositoryBase", r.error);
        return r.value ? std::move(*r.value) : T{};
    }

    ReadResult Read() {
        if (!TryGetSave()) return {};
        const std::string text =
            needEncrypt ? PlayerPrefsHelper::GetString(prefsKey, "") : engine::Prefs::GetString(prefsKey, "");
        try {
            return {nlohmann::json::parse(text).template get<DataForGeneric<T>>().datas, {}};
        } catch (const std::exception& e) {
            return {std::nullopt, "the record under \"" + prefsKey + "\" cannot be read: " + e.what()};
        }
    }
};

}  // namespace game
