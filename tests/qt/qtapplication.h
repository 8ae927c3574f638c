#pragma once
// The one QApplication of a GoogleTest executable, on the offscreen platform with the
// program's own looks.
#include "qt/looks.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace plectora {

class QtApplication : public testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        looks::prepareapplication();
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

inline const auto* const qtapplication = testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace plectora
