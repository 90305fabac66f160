#pragma once

// The framework is built with hidden visibility: only what carries ABACOR_EXPORT is its interface.
#define ABACOR_EXPORT __attribute__((visibility("default")))
