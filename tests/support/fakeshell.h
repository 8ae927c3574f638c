#pragma once
// A shell that records every box and the quit request, in the order they came.
#include "view/shell.h"
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace plectora {

enum class ShellEvent { message, information, error, quit };

struct ShellRecord {
    ShellEvent kind;
    std::string text;
    bool operator==(const ShellRecord&) const = default;
};

inline void PrintTo(const ShellRecord& r, std::ostream* os) {
    static constexpr const char* kinds[] = {"message", "information", "error", "quit"};
    *os << kinds[static_cast<int>(r.kind)] << " \"" << r.text << '"';
}

class FakeShell : public Shell {
public:
    std::vector<ShellRecord> events;
    // Runs while the information box would be open.
    std::function<void()> oninformation;

    void showmessage(const std::string& text) override { add(ShellEvent::message, text); }
    void showinformation(const std::string& text) override {
        add(ShellEvent::information, text);
        if (oninformation) oninformation();
    }
    void showerror(const std::string& text) override { add(ShellEvent::error, text); }
    void requestquit() override { add(ShellEvent::quit, ""); }

private:
    void add(ShellEvent kind, const std::string& text) { events.push_back({kind, text}); }
};

} // namespace plectora
