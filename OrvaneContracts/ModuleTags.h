#pragma once

// The calculator framework carries its own copies of some shared parts (logging, the assertion hook,
// dispatch tools), each with process-wide state of its own. Those parts are class templates over one
// of these tags, instantiated once for the shared frameworks and once inside the framework.
namespace Orvane {

struct SharedFrameworksModule { };
struct AbacorFrameworkModule { };

} // namespace Orvane
