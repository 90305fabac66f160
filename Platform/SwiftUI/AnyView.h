#pragma once

// AnyView is one of the toolkit's view values (View.h).
#include "Platform/SwiftUI/View.h"
