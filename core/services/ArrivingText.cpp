/*
 * Implements the arriving-text interface for text that is already whole, viewed up to its first
 * zero byte.
 */
#include "core/services/ArrivingText.h"

#include <cstring>
#include <utility>

CWholeText::CWholeText(std::string text)
    : text_(std::move(text)), counted_(text_.data(), strnlen(text_.data(), text_.size())) {}

void CWholeText::Release() {
    // Swapping with an empty string gives the buffer back, which clear() would not.
    std::string().swap(text_);
    counted_ = std::string_view();
}
