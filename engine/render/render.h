#pragma once
// The render model: data the scene holds and the renderer draws (no GL here).
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
