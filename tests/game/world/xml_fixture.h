// Settings trees from XML text and the text an XML writer holds, for the game world's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/settings.h"
#include "engine/misc/xml_writer.h"

namespace tarn::test {

/// The document's top element is the tree's first child.
inline std::unique_ptr<brio::core::CSettings> Parse(const std::string& xml) {
    auto settings = std::make_unique<brio::core::CSettings>();
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(settings->ParseXml(text.data(), text.size())) << xml;
    return settings;
}

inline std::string WrittenText(const brio::misc::CXmlWriter& writer) {
    char* buffer = nullptr;
    std::size_t size = 0;
    if (!writer.GetBuffer(buffer, size)) return std::string();
    const std::string text(buffer, size);
    std::free(buffer);
    return text;
}

}  // namespace tarn::test
