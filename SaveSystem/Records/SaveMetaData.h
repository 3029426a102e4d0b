#pragma once
// What the slot list shows about one saved game.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/io/DateTime.h"

namespace SaveSystem {

struct SaveMetaData {
    std::string saveName = "新存档";
    int saveSlot = 1;  // -1 auto-save, -2 quick save
    engine::DateTime saveTime = engine::DateTime::MinValue();
    bool isAutoSave = false;
    std::string gameVersion = "1.0.0";
    float playTimeSeconds = 0;
    std::string lastSceneName;
    std::string thumbnailBase64;
    int day = 1;
    std::string timeString = "22:00";
    std::string location = "办公室";
    int progressPercentage = 0;
    // Absent in files of older versions, so that their checksums still hold.
    // The CRC-32 of the picture saved beside this record ("": none): a picture
    // that does not match belongs to another moment or is damaged.
    std::optional<std::string> thumbnailChecksum;
    // The checksum of the jam save written together with this record in act 2:
    // a load takes the jam file or its backup that carries it.
    std::optional<std::string> jamChecksum;
    // Where the jam stood in an act-2 save, for the slot list: its day, its
    // phase (preparation 0, production 1, wrap-up 2) and the round in it.
    std::optional<int> jamDay;
    std::optional<int> jamPhase;
    std::optional<int> jamRound;
    // The order saves were written in, counted across every slot: two saves within one second
    // still tell which came last where the file system keeps whole seconds. Absent in older files.
    std::optional<std::int64_t> saveSequence;

    // "yyyy-MM-dd HH:mm".
    std::string GetFormattedSaveTime() const;
    // "{h}小时{m}分" from one hour on, else "{m}分{s}秒".
    std::string GetFormattedPlayTime() const;
    // How far the evening is, 0..100, at a clock's minute (four hours make the evening).
    static int ProgressOf(float minutes);

    template <class V>
    void Fields(V& v) {
        v("saveName", saveName);
        v("saveSlot", saveSlot);
        v("saveTime", saveTime);
        v("isAutoSave", isAutoSave);
        v("gameVersion", gameVersion);
        v("playTimeSeconds", playTimeSeconds);
        v("lastSceneName", lastSceneName);
        v("thumbnailBase64", thumbnailBase64);
        v("day", day);
        v("timeString", timeString);
        v("location", location);
        v("progressPercentage", progressPercentage);
        v("thumbnailChecksum", thumbnailChecksum);
        v("jamChecksum", jamChecksum);
        v("jamDay", jamDay);
        v("jamPhase", jamPhase);
        v("jamRound", jamRound);
        v("saveSequence", saveSequence);
    }
};

}  // namespace SaveSystem
