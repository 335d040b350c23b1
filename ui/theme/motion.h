// The user's switch for decorative animations (entrance effects, pulses, shimmers).
#pragma once

#include "core/state/obs.h"

#include <functional>

class Motion {
public:
    Motion() = delete;

    // Reads the stored switch and makes it the gate of every animation of the state layer.
    static void init();
    // Whether `init` has run: until then the navigation animates whatever the switch says.
    static bool isStarted();

    // The user's switch, from the store (on when nothing is stored).
    static const Obs<bool>& enabled();
    // Whether decorative animations may run: the switch is on and the system does not ask
    // for reduced animations.
    static bool on();
    // `on()` as a value to listen to: it changes when the switch flips and when the system's
    // reading changes while the application runs, so that running loops stop or start at once.
    static const Obs<bool>& allowed();
    // The system's reading changed (the host tells the application).
    static void systemChanged();
    // Flips the switch; the new value is stored when it returns.
    static void toggle();

    // Whether the system asks to reduce animations. The host gives the platform's reading;
    // without one, nothing is asked.
    static void setReduceMotionProvider(std::function<bool()> provider);
};
