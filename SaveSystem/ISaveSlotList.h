#pragma once
// A screen that lists the save slots; the save manager asks it to refresh
// once its saves are known. The screen lives above this folder, so the
// manager finds it by this interface.
namespace SaveSystem {

class ISaveSlotList {
public:
    virtual ~ISaveSlotList() = default;
    virtual void RefreshSaveSlots() = 0;
};

}  // namespace SaveSystem
