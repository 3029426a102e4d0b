#pragma once
// Small value types shared by the engine layer and the game.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
};

// Axis-aligned rectangle; y grows downwards (screen convention), (x, y) is the top-left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr bool operator==(const Rect&) const = default;
    // Overlap of two rectangles; an empty rectangle when they do not meet.
    Rect Intersect(const Rect& o) const {
        float l = std::fmax(x, o.x), t = std::fmax(y, o.y);
        float r = std::fmin(Right(), o.Right()), b = std::fmin(Bottom(), o.Bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
};

// Colour with components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // From 0..255 components.
    static constexpr Color FromBytes(int r8, int g8, int b8, int a8 = 255) {
        return {static_cast<float>(r8) / 255.f, static_cast<float>(g8) / 255.f, static_cast<float>(b8) / 255.f,
                static_cast<float>(a8) / 255.f};
    }
};

}  // namespace engine
