#pragma once
// The calendar both game clocks keep: whole minutes counted from the start, days
// of `minutesPerDay` minutes that begin at `startHour`, and fixed time points that
// each fire once as the count passes them. The clocks own their state; this only
// reads it.
#include <cstddef>
#include <span>
#include <string>

class DayClock {
public:
    int minutesPerDay = 120;  // positive
    int startHour = 22;

    // Whole minutes toward zero, saturated so that an absurd count cannot overflow.
    static int WholeMinutes(float minutes);

    // 1-based day of a minute count.
    int DayOf(float minutes) const;
    // Whole minutes since the start of their day (negative below zero).
    int TimeOfDay(float minutes) const;
    // Hour of the clock face: startHour and the whole hours since the day began.
    int HourOf(float minutes) const;
    // "{day}Day  {hh}:{mm}"
    std::string Format(float minutes) const;
    // "{hh}:{mm}"
    std::string Format24(float minutes) const;
    // At least two digits, the sign in front ("-05"), as the clock texts show numbers.
    static std::string TwoDigits(int v);

    // Fires, in ascending order, each point at or before `minutes` whose flag is clear. The flag is set
    // before `fire(index)` runs, and `minutes` is read again for every point: a listener that moves the
    // clock cannot fire a point twice, nor one the clock has been moved back before.
    template <class Flags, class Fire>
    static void FirePassedPoints(std::span<const int> points, Flags& flags, const float& minutes, Fire&& fire) {
        for (std::size_t i = 0; i < points.size() && i < flags.size(); ++i) {
            if (minutes < static_cast<float>(points[i]) || flags[i]) continue;
            flags[i] = true;
            fire(i);
        }
    }
};
