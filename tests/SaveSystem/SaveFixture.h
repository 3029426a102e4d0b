#pragma once
// The act-1 managers a save reads, on one object as in the desktop, plus the
// save manager, on a headless host with its own data folder and a fixed "now".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "SaveSystem/Records/GameSaveData.h"
#include "SaveSystem/SaveManager.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/LocalTime.h"
#include "platform/testing/TestHost.h"
#include "shell/GameManager.h"
#include "shell/TimeManager.h"
#include "story/AchievementSystem.h"
#include "story/EventManager.h"

class SaveFixture : public ::testing::Test {
protected:
    static constexpr engine::DateTime kNow{2026, 3, 14, 21, 30, 5};

    SaveFixture() {
        engine::LocalTime::SetProvider([] { return kNow; });
    }
    ~SaveFixture() override { engine::LocalTime::SetProvider({}); }

    // Creates the managers like a scene load, with whatever `more` adds to
    // the scene (it may bring its own save manager), and lets the save
    // manager finish its delayed start-up (it then listens to the clock).
    void Build(const std::function<void()>& more = {}) {
        {
            engine::BuildBatch batch;
            engine::Node* managers = engine::Node::Create("GameManager");
            clock = managers->AddComponent<TimeManager>();
            events = managers->AddComponent<EventManager>();
            achievements = managers->AddComponent<AchievementSystem>();
            managers->AddComponent<GameManager>();
            if (more)
                more();
            else
                engine::Node::Create("SaveManager")->AddComponent<SaveSystem::SaveManager>();
        }
        saves = SaveSystem::SaveManager::Instance();
        ASSERT_NE(saves, nullptr);
        host.StepSeconds(1.2f);
        ASSERT_TRUE(saves->initialized());
    }

    // Every notification of the save manager, as text, in order.
    void Record() {
        saves->OnSaveStarted.Add([this](int s) { trace.push_back(fmt::format("save {}", s)); });
        saves->OnSaveCompleted.Add([this](int s, bool ok) { trace.push_back(fmt::format("saved {} {}", s, ok)); });
        saves->OnLoadStarted.Add([this](int s) { trace.push_back(fmt::format("load {}", s)); });
        saves->OnLoadCompleted.Add([this](int s, bool ok) { trace.push_back(fmt::format("loaded {} {}", s, ok)); });
        saves->OnSaveDeleted.Add([this](int s) { trace.push_back(fmt::format("deleted {}", s)); });
        saves->OnAutoSaveTriggered.Add([this](int s) { trace.push_back(fmt::format("auto {}", s)); });
        saves->OnSaveProgress.Add([this](float p) { trace.push_back(fmt::format("{:.3f}", p)); });
    }
    std::vector<std::string> TakeTrace() { return std::exchange(trace, {}); }

    // Saves and runs the frames until the save has been written.
    void SaveNow(int slot, const std::string& name = "手动存档") {
        saves->SaveGame(slot, name);
        host.Step(5);
        ASSERT_FALSE(saves->GetSaveOperationStatus());
    }
    void LoadNow(int slot) {
        saves->LoadGame(slot);
        host.Step(7);
        ASSERT_FALSE(saves->GetLoadOperationStatus());
    }

    static std::string File(const std::string& name) { return "GameSaves/" + name; }
    static bool Exists(const std::string& name) { return engine::DataFolder::Exists(File(name)); }
    static std::vector<std::uint8_t> Bytes(const std::string& name) {
        auto b = engine::DataFolder::ReadBytes(File(name));
        return b ? b.value() : std::vector<std::uint8_t>{};
    }
    // The record in a save file, read the way a player's file is read.
    static SaveSystem::GameSaveData Read(const std::string& name) {
        SaveSystem::GameSaveData d;
        auto text = SaveSystem::SaveManager::Decompress(Bytes(name));
        EXPECT_TRUE(text) << name << ": " << text.error();
        if (text) {
            EXPECT_TRUE(engine::Json::Read(text.value(), d)) << name;
        }
        return d;
    }
    // Writes a record as a save file; `sign` fills in its checksum.
    static void Write(const std::string& name, SaveSystem::GameSaveData d, bool sign = true) {
        if (sign) d.UpdateChecksum();
        ASSERT_TRUE(engine::DataFolder::CreateFolder("GameSaves"));
        ASSERT_TRUE(engine::DataFolder::WriteBytes(File(name),
                                                   SaveSystem::SaveManager::Compress(engine::Json::Write(d, true))));
    }
    static void WriteRaw(const std::string& name, std::string_view bytes) {
        ASSERT_TRUE(engine::DataFolder::CreateFolder("GameSaves"));
        ASSERT_TRUE(engine::DataFolder::WriteText(File(name), bytes));
    }
    std::string Path(const std::string& name) const { return engine::DataFolder::FullPath(File(name)); }

    std::vector<std::string> Errors() { return host.log().Texts(engine::LogLevel::Error); }

    engine::TestHost host;
    TimeManager* clock = nullptr;
    EventManager* events = nullptr;
    AchievementSystem* achievements = nullptr;
    SaveSystem::SaveManager* saves = nullptr;
    std::vector<std::string> trace;
};
