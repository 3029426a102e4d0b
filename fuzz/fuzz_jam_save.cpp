// The jam save file and the restore of the jam from it, in an act-2 scene built
// once per process. The first byte picks how the rest becomes the file:
//   0: as it is;  1: it as JSON read into a record, checksum stamped, then loaded.
#include <string>

#include "Jam/JamGameManager.h"
#include "Jam/JamGameSaveData.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SeedOut.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/testing/TestHost.h"
#include "scenes/Scenes.h"
#include "scenes/SecondActScene.h"

using Jam::JamGameManager;

namespace {

constexpr const char* kSlot = "fuzz";
// Where JamGameManager keeps the slot, and its backup (a load falls back to it).
constexpr const char* kFile = "JamGame_fuzz.json";
constexpr const char* kBackup = "JamGame_fuzz.json.backup";

struct SecondAct {
    engine::TestHost host;

    SecondAct() {
        scenes::RegisterAll();
        if (!host.LoadScene(scenes::kSecondAct)) std::abort();
        host.Step(20);
        if (!JamGameManager::Instance()) std::abort();
    }
};

SecondAct& Scene() {
    static SecondAct scene;
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SecondAct& s = Scene();
    if (JamGameManager::Instance()->SaveGame(kSlot)) {
        if (auto text = engine::DataFolder::ReadText(kFile)) {
            fuzz::WriteSeed("jam_save_file", std::string(1, '\0') + text.value());
            fuzz::WriteSeed("jam_save_record", "\x01" + text.value());
        }
    }
    (void)engine::DataFolder::Delete(kFile);
    (void)engine::DataFolder::Delete(kBackup);
    s.host.log().Clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    SecondAct& s = Scene();
    JamGameManager* jam = JamGameManager::Instance();
    if (!jam) std::abort();  // a load must never end the jam
    std::string text(fuzz::Text(data + 1, size - 1));
    if (data[0] % 2 == 1) {
        Jam::JamGameSaveData record;
        if (!engine::Json::Read(text, record)) return 0;
        record.UpdateChecksum();
        text = engine::Json::Write(record, true);
    }
    if (!engine::DataFolder::WriteText(kFile, text)) std::abort();
    (void)jam->LoadGame(kSlot);
    s.host.Step(2);
    (void)engine::DataFolder::Delete(kFile);
    (void)engine::DataFolder::Delete(kBackup);
    s.host.log().Clear();
    return 0;
}
