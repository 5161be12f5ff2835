// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/strip_mouse_capture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// Replays scripted mouse events through StripMouseCapture and checks after each one whether the
// strip receives it and whether a level drag is running. The capture object decides only about
// delivery; the test keeps the drag flag itself, as the strip's handlers would. Order matters
// within a script, since both carry over from event to event.
enum class Kind { Press, Move, Release };

struct Event {
    Kind kind;
    MouseButton button; // ignored for moves
    bool overStrip;
    bool reachesStrip;
    // Kept apart from reachesStrip because the two can differ: a release away from the strip
    // without a capture never arrives, so the drag goes on.
    bool dragAfter; // whether a level drag runs once the strip's handler, if reached, has run
};

struct Script {
    const char* name;
    std::vector<Event> events;
};

constexpr MouseButton kLeft = MouseButton::Left;
constexpr MouseButton kOther = MouseButton::Other;

// Plays the events through the capture rules and the strip's handlers: a press that reaches the
// strip starts a drag, a release that reaches it ends it, and only a move that reaches it while a
// drag runs would set the level.
TEST(StripMouseCapture, DecidesWhichEventsReachTheStrip)
{
    // Capture and drag end separately. In the fourth script the other button's release ends the
    // drag while the left button still holds the capture, so the next move off the strip arrives
    // but would set no level. The left release is itself still delivered, and only the move after
    // it is lost.
    const std::vector<Script> scripts = {
        {"a left drag is followed above and below the strip and ends wherever released",
         {{Kind::Press, kLeft, true, true, true},
          {Kind::Move, kLeft, false, true, true},
          {Kind::Move, kLeft, true, true, true},
          {Kind::Release, kLeft, false, true, false},
          {Kind::Move, kLeft, false, false, false},
          {Kind::Move, kLeft, true, true, false}}},
        {"another button captures nothing: moves away from the strip are lost",
         {{Kind::Press, kOther, true, true, true},
          {Kind::Move, kOther, false, false, true},
          {Kind::Move, kOther, true, true, true},
          {Kind::Release, kOther, true, true, false}}},
        {"released away from the strip, another button leaves the drag running",
         {{Kind::Press, kOther, true, true, true},
          {Kind::Release, kOther, false, false, true},
          {Kind::Move, kOther, true, true, true},
          {Kind::Move, kOther, false, false, true},
          {Kind::Release, kLeft, false, false, true},
          {Kind::Move, kOther, true, true, true},
          {Kind::Release, kLeft, true, true, false}}},
        {"while the left button holds the capture, the other one's events all reach the strip",
         {{Kind::Press, kLeft, true, true, true},
          {Kind::Press, kOther, false, true, true},
          {Kind::Release, kOther, false, true, false},
          {Kind::Move, kLeft, false, true, false},
          {Kind::Press, kOther, false, true, true},
          {Kind::Release, kLeft, false, true, false},
          {Kind::Move, kOther, false, false, false}}},
        {"a left press after a drag of the other button captures",
         {{Kind::Press, kOther, true, true, true},
          {Kind::Press, kLeft, true, true, true},
          {Kind::Release, kOther, false, true, false},
          {Kind::Press, kOther, false, true, true},
          {Kind::Release, kLeft, false, true, false},
          {Kind::Move, kOther, false, false, false}}},
        {"nothing away from the strip reaches it without a capture",
         {{Kind::Press, kLeft, false, false, false},
          {Kind::Move, kLeft, false, false, false},
          {Kind::Release, kLeft, false, false, false}}},
    };
    for (const Script& script : scripts) {
        // Created anew for each script, so a capture still held at the end of one cannot affect
        // the next.
        StripMouseCapture capture;
        bool glisseNiveau = false;
        for (std::size_t step = 0; step < script.events.size(); ++step) {
            const Event& event = script.events[step];
            bool reached = false;
            switch (event.kind) {
            case Kind::Press:
                reached = capture.press(event.button, event.overStrip);
                // A press that does not arrive must leave a running drag alone, so the flag is
                // combined with its old value, not overwritten.
                glisseNiveau = glisseNiveau || reached;
                break;
            case Kind::Move:
                reached = capture.move(event.overStrip);
                break;
            case Kind::Release:
                reached = capture.release(event.button, event.overStrip);
                // The button is not looked at: whichever release arrives ends the drag, even if
                // the other button started it. One that does not arrive keeps the flag as it was.
                glisseNiveau = glisseNiveau && !reached;
                break;
            }
            EXPECT_EQ(reached, event.reachesStrip) << script.name << ", event " << step;
            // Checked after the switch, so the flag already includes this event's effect. The step
            // number in the message counts from 0.
            EXPECT_EQ(glisseNiveau, event.dragAfter) << script.name << ", event " << step;
        }
    }
}

} // namespace
} // namespace torvane
