#pragma once
// A store for one structured record (a data asset: configured once, lives outside scenes).
#include <string>

namespace game {

template <class T> class SaveLoadRepository {
public:
    virtual ~SaveLoadRepository() = default;
    virtual void Save(const T& value) = 0;
    // The stored record, or T{} when there is none.
    virtual T Load() = 0;
    virtual bool TryGetSave() = 0;
};

}  // namespace game
