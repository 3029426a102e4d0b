#pragma once
// The one random generator of the program (xoshiro128**). Its state can be
// written to a small JSON text and restored from it.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // A seed nobody can predict (the system's entropy mixed with the clock), for a new game.
    static void Reseed();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    static float Value();
    // Uniform float in [min, max].
    static float Range(float min, float max);

    // {"s0":..,"s1":..,"s2":..,"s3":..} with the four 32-bit state words.
    static std::string GetStateText();
    // False (state unchanged, reason in *error) when the text is not such a state.
    static bool SetStateText(const std::string& text, std::string* error = nullptr);

    static std::array<std::uint32_t, 4> GetState();
    static void SetState(const std::array<std::uint32_t, 4>& s);

private:
    static std::uint32_t Next();
};

}  // namespace engine
