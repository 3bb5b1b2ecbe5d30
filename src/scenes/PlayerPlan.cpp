/*
 * Turns comma-separated text into a PlayerPlan. Parse takes one step at a time; a step with "="
 * has its value checked by Amount before its name is looked at. A later step overwrites an earlier
 * one that sets the same field, and the first unreadable step throws, so no half-read plan comes
 * back.
 */
#include "scenes/PlayerPlan.h"

#include <fmt/format.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Scenes {

namespace {

constexpr const char* Steps = "idle, forward, back, stop=M, attack, tap=S, once=S, run=S";

float Amount(const std::string& step, const std::string& value) {
    std::size_t used = 0;
    float amount = 0;
    try {
        amount = std::stof(value, &used);
    } catch (const std::logic_error&) {
        // Reached for both of stof's exceptions, no number and out of range. A count of 0 cannot
        // match a non-empty value, so the check below reports either under the step's name.
        used = 0;
    }
    // The number must fill the whole value: for "2m" stof uses 1 character of 2, and the step is
    // refused.
    if (value.empty() || used != value.size() || !std::isfinite(amount) || amount < 0 || amount > 3600)
        throw std::invalid_argument(fmt::format("'{}' needs a number from 0 to 3600", step));
    return amount;
}

}  // namespace

PlayerPlan PlayerPlan::Parse(const std::string& text) {
    PlayerPlan plan;
    std::istringstream steps(text);
    // Spaces are not trimmed, so " attack" after a comma is an unknown step. Empty text gives the
    // default plan.
    for (std::string step; std::getline(steps, step, ',');) {
        const std::size_t equals = step.find('=');
        const std::string name = step.substr(0, equals);
        if (equals == std::string::npos) {
            if (name == "forward") {
                plan.Walking = Walk::Forward;
            } else if (name == "back") {
                plan.Walking = Walk::Back;
            } else if (name == "attack") {
                plan.HoldAttack = true;
            } else if (name != "idle") {
                throw std::invalid_argument(fmt::format("unknown step '{}' ({})", step, Steps));
            }
            continue;
        }
        const float amount = Amount(step, step.substr(equals + 1));
        if (name == "stop") {
            plan.StopAt = amount;
        } else if (name == "tap" && amount > 0) {
            plan.TapEvery = amount;
        } else if (name == "once") {
            plan.TapAt = amount;
        } else if (name == "run") {
            plan.RunFor = amount;
        } else {
            // "tap=0" ends up here too, because its branch asks for an amount above 0.
            throw std::invalid_argument(fmt::format("unknown step '{}' ({}; taps need an interval above 0)", step, Steps));
        }
    }
    return plan;
}

}  // namespace Scenes
