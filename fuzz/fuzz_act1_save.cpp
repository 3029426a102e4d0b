// The act-1 save file (gzip, JSON, checksum) and the restore of every manager
// from its record, in a desktop scene built once per process. The first byte
// picks how the rest becomes the slot file:
//   0: as it is;  1: gzip of it as JSON text;
//   2: it as JSON text read into a record, checksum stamped, then loaded whole.
#include <string>
#include <vector>

#include "SaveSystem/SaveManager.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SeedOut.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/testing/TestHost.h"
#include "scenes/DesktopScene.h"
#include "scenes/Scenes.h"

using SaveSystem::GameSaveData;
using SaveSystem::SaveManager;

namespace {

constexpr int kSlot = 1;

struct Desktop {
    engine::TestHost host;
    SaveManager* saves = nullptr;

    Desktop() {
        scenes::RegisterAll();
        if (!host.LoadScene(scenes::kDesktop)) std::abort();
        host.Step(30);
        saves = SaveManager::Instance();
        if (!saves) std::abort();
    }
};

Desktop& Scene() {
    static Desktop desktop;
    return desktop;
}

void MakeSeeds() {
    Desktop& d = Scene();
    d.saves->SaveGame(kSlot, "fuzz");
    for (int i = 0; i < 50 && d.saves->GetSaveOperationStatus(); ++i) d.host.Step();
    auto bytes = engine::DataFolder::ReadBytes(d.saves->GetSaveFileName(kSlot));
    if (!bytes) return;
    const std::string raw(bytes.value().begin(), bytes.value().end());
    fuzz::WriteSeed("act1_save_file", std::string(1, '\0') + raw);
    if (auto json = SaveManager::Decompress(bytes.value())) fuzz::WriteSeed("act1_save_record", "\x02" + json.value());
    d.saves->DeleteSave(kSlot);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Desktop& d = Scene();
    const std::string_view rest = fuzz::Text(data + 1, size - 1);
    std::vector<std::uint8_t> file;
    bool load = false;
    switch (data[0] % 3) {
        case 0:
            file.assign(rest.begin(), rest.end());
            break;
        case 1:
            file = SaveManager::Compress(rest);
            break;
        default: {
            GameSaveData record;
            if (!engine::Json::Read(rest, record)) return 0;
            record.UpdateChecksum();
            file = SaveManager::Compress(engine::Json::Write(record, true));
            load = true;
        }
    }
    if (!engine::DataFolder::WriteBytes(d.saves->GetSaveFileName(kSlot), file)) std::abort();
    const SaveSystem::SaveInfo info = d.saves->GetSaveInfo(kSlot);
    if (load && !info.isEmpty) {
        d.saves->LoadGame(kSlot);
        for (int i = 0; i < 60 && d.saves->GetLoadOperationStatus(); ++i) d.host.Step();
        d.host.Step(3);
    }
    d.saves->DeleteSave(kSlot);
    d.host.log().Clear();
    return 0;
}
