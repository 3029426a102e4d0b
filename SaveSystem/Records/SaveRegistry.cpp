/*
 * Keeps the registered save parts in one list and runs their callbacks in the order of
 * GameSaveData::kRecordOrder. Register adds a part and hands back a SaveRegistration whose
 * destruction erases it again. CollectInto and ResetAll ask Find for each key, so of several parts
 * sharing a key at most one runs.
 */
#include "SaveSystem/Records/SaveRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace SaveSystem {
namespace {

struct Entry {
    std::uint64_t id = 0;
    SavedRecord record;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// Starts at 1 because id 0 marks a registration that holds nothing.
std::uint64_t g_nextId = 1;

const engine::Node* RootOf(const engine::Node* n) {
    while (n && n->parent()) n = n->parent();
    return n;
}

}  // namespace

SaveRegistration& SaveRegistration::operator=(SaveRegistration&& o) noexcept {
    if (this != &o) {
        // The temporary takes the old id and its destructor withdraws that part: with 3 here and 5
        // in o, part 3 goes, this holds 5 and o holds 0.
        SaveRegistration gone(std::exchange(id_, std::exchange(o.id_, 0)));
    }
    return *this;
}

SaveRegistration::~SaveRegistration() {
    if (id_ == 0) return;
    auto& entries = Entries();
    std::erase_if(entries, [this](const Entry& e) { return e.id == id_; });
}

SaveRegistration SaveRegistry::Register(engine::Component& owner, SavedRecord record) {
    const auto& known = GameSaveData::kRecordOrder;
    if (std::find(known.begin(), known.end(), record.key) == known.end()) {
        engine::Log::Error("[SaveManager] 存档里没有这一项的位置: {}", record.key);
        return {};
    }
    const std::uint64_t id = g_nextId++;
    record.owner = &owner;
    Entries().push_back(Entry{id, std::move(record)});
    return SaveRegistration(id);
}

const SavedRecord* SaveRegistry::Find(std::string_view key) {
    const engine::World* world = engine::World::Current();
    const SavedRecord* kept = nullptr;  // one under the persistent root, taken when the scene has none
    for (const Entry& e : Entries()) {
        if (e.record.key != key) continue;
        const engine::Component* owner = e.record.owner.get();
        if (!owner || owner->IsDestroyed()) continue;
        // Returned even when its node is inactive; among several, the earliest registered wins.
        if (e.record.presence == RecordPresence::WhileAlive) return &e.record;
        const engine::Node* node = owner->node();
        if (!world || !node || !node->activeInHierarchy()) continue;
        const engine::Node* root = RootOf(node);
        if (root == world->SceneRoot()) return &e.record;
        // Remembered without returning, since a part later in the list may sit in the scene and
        // win.
        if (root == world->PersistentRoot() && !kept) kept = &e.record;
    }
    return kept;
}

void SaveRegistry::CollectInto(GameSaveData& data) {
    for (std::string_view key : GameSaveData::kRecordOrder)
        if (const SavedRecord* r = Find(key); r && r->collect) {
            const auto collect = r->collect;  // a part may register another while it runs
            collect(data);
        }
}

void SaveRegistry::ResetAll() {
    for (std::string_view key : GameSaveData::kRecordOrder)
        if (const SavedRecord* r = Find(key); r && r->reset) {
            // Copied because registering during the reset can reallocate the list and free the
            // function being run.
            const auto reset = r->reset;
            reset();
        }
}

}  // namespace SaveSystem
