#pragma once
// Keys and mouse buttons pressed on an X server through its test extension (XTest), from a
// connection of the test's own. The server lets go of whatever a test client held when the
// client goes, so the connection stays open while keys are meant to be held, and whatever is
// still down is released when this object goes.

#include <memory>
#include <string>

namespace korvel::test {

class FakeInput {
public:
    explicit FakeInput(const std::string& display);
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    bool connected() const;
    // `key` is a key symbol name as X spells it ("Control_L", "f", "Tab", "F12").
    bool key(const std::string& key, bool down);
    bool button(int xButton, bool down);
    bool moveTo(int x, int y);

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace korvel::test
