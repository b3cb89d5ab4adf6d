// The developer frame-rate overlay of --fps: a canvas with an FPSDisplay label in the top
// left corner, kept across scene loads.
#pragma once

namespace cr {

class Object;

// Instantiates assets/templates/shell/fps_overlay.json in the running engine. Returns
// nullptr, with an error naming the file, when the template cannot be read.
Object* ShowFPSOverlay();

}  // namespace cr
