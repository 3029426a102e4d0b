#pragma once
// A temporary content folder, an engine loop and helpers shared by the chat tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "chat/ChatDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"

class ChatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        engine::Resources::SetRoot(content.path());
    }
    void TearDown() override {
        engine::Resources::SetRoot("");
        engine::Log::SetConsoleEnabled(true);
    }

    void Write(const std::string& relative, std::string_view text) {
        const std::filesystem::path p = std::filesystem::path(content.path()) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Just enough of a PNG for the resource loader: signature and IHDR with the size.
    void WritePng(const std::string& relative, int w = 4, int h = 4) {
        std::string b = "\x89PNG\r\n\x1a\n";
        b += std::string("\0\0\0\x0dIHDR", 8);
        for (int v : {w, h})
            for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xFF);
        b += std::string("\x08\x06\0\0\0", 5);
        b += std::string(4, '\0');  // CRC, not checked by a header reader
        Write(relative + ".png", b);
    }
    void WriteTables(std::string_view characters, std::string_view events, std::string_view groups,
                     std::string_view messages) {
        Write("Data/Chat/Characters.csv", characters);
        Write("Data/Chat/ChatEvents.csv", events);
        Write("Data/Chat/MessageGroups.csv", groups);
        Write("Data/Chat/Messages.csv", messages);
    }

    ChatDataManager* MakeLoader(bool loadOnStart = true) {
        engine::BuildBatch batch;
        auto* loader = engine::Node::Create("ChatData")->AddComponent<ChatDataManager>();
        loader->loadOnStart = loadOnStart;
        return loader;
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }
    // Drops the whole scene (and its single instances) and starts an empty one.
    void NewWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
    }
    // Steps until the loader's sequence is done (a load finishes within a few frames per image).
    void FinishLoad(ChatDataManager* loader) {
        world->Step(0.1f);
        for (int i = 0; i < 100 && loader->IsLoading(); ++i) world->Step(0.1f);
        ASSERT_FALSE(loader->IsLoading());
    }

    engine::TempFolder content;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};
