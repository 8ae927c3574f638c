#pragma once
// The document's questions as message boxes and file dialogs over the main window.
#include "app/document.h"
#include <QWidget>
#include <optional>
#include <string>

namespace plectora {

class QtDocumentPrompts : public DocumentPrompts {
public:
    // The boxes and dialogs open over owner, once it is set.
    void setowner(QWidget* owner) { owner_ = owner; }

    // "Save", "Discard" and "Go Back", or without "Save" where the pattern is the host's;
    // Escape goes back.
    Unsaved askunsaved(const std::string& name, bool cansave) override;
    std::optional<std::string> asksavepath(const std::string& suggestion) override;
    std::optional<std::string> askopenpath(const std::string& folder) override;

private:
    QWidget* owner_ = nullptr;
};

} // namespace plectora
