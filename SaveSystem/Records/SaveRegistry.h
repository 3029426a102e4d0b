#pragma once
// The parts a save is made of. Each subsystem that keeps something in a save
// registers its own part (the record field it fills, how to fill it, how to
// put it back) for as long as it lives; the save manager only asks every part
// in turn, puts them back in a fixed order and writes the whole. So nothing
// here or in the save manager knows the subsystems.
#include <cstdint>
#include <functional>
#include <string_view>

#include "SaveSystem/Records/GameSaveData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace SaveSystem {

// Which instance of a part counts when a save is taken or put back.
enum class RecordPresence {
    // The manager that registered, for as long as it exists (the single instances).
    WhileAlive,
    // The first one active in the current scene, and then among what is kept across scenes:
    // a desk being built again brings its own, the old one goes inactive at once.
    WhileActiveInScene,
};

struct SavedRecord {
    std::string_view key;  // the field of GameSaveData it fills: one of GameSaveData::kRecordOrder
    std::function<void(GameSaveData&)> collect;
    std::function<void(const GameSaveData&)> restore;
    std::function<void()> reset;  // back to the start of a new game; none leaves the part as it is
    RecordPresence presence = RecordPresence::WhileAlive;
    // The evening's clock announces each new game day here; the save manager saves then.
    engine::Event<int>* dayPassed = nullptr;
    engine::Ref<engine::Component> owner;  // set on registering
};

// Held by the owner of a part: the part is withdrawn when this goes.
class SaveRegistration {
public:
    SaveRegistration() = default;
    explicit SaveRegistration(std::uint64_t id) : id_(id) {}
    SaveRegistration(SaveRegistration&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    SaveRegistration& operator=(SaveRegistration&& o) noexcept;
    SaveRegistration(const SaveRegistration&) = delete;
    SaveRegistration& operator=(const SaveRegistration&) = delete;
    ~SaveRegistration();

private:
    std::uint64_t id_ = 0;
};

class SaveRegistry {
public:
    // A key outside GameSaveData::kRecordOrder is refused (logged): the file has no place for it.
    [[nodiscard]] static SaveRegistration Register(engine::Component& owner, SavedRecord record);
    // The part that counts now for a key, or null; good until the next registration.
    static const SavedRecord* Find(std::string_view key);
    // Every part present fills its field, in GameSaveData::kRecordOrder.
    static void CollectInto(GameSaveData& data);
    // Every part present goes back to a new game's start, in the same order.
    static void ResetAll();
};

}  // namespace SaveSystem
