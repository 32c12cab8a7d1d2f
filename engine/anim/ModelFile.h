#pragma once
// The cooked model file (.gsm): little-endian, a versioned header, then a table of sections.
//   header   "GSMD", u32 version, u32 section count, u32 file size
//   table    per section: 4-character tag, u32 offset, u32 size
//   INFO     name, bounds (6 floats)
//   VERT     u32 count; per vertex: position, normal (3 floats each), uv (2 floats), colour,
//            4 bone indices and 4 weights (4 bytes each)
//   LODS     u32 count; per level: distance (float), u32 index count, indices (u16 when the model
//            has at most 65536 vertices, else u32)
//   SKEL     u32 count; per bone: name, i32 parent, position (3 floats), rotation (4 x i16),
//            scale (3 floats), inverse bind matrix (16 floats)
//   CLIP     u32 count; per clip: name, rate, speed (floats), u32 frames, u32 tracks; per track:
//            u16 bone, then position, rotation and scale channels, each a u32 key count (0, 1 or
//            frames) and its keys (rotations as 4 x i16)
//   EVNT     u32 count; per event: u16 clip, time (float), name
//   PICT     the base-colour picture's PNG or JPEG bytes (may be empty)
// Names are a u16 length and UTF-8 bytes. A reader takes sections it knows by tag and skips others.
#include "engine/anim/Model.h"

#include <string>
#include <string_view>

namespace engine {

constexpr uint32_t kModelFileVersion = 1;

std::string writeModelFile(const ModelData& model);

// Reads a whole file into `out`; the answer is empty, or says what is wrong (then `out` is to be
// thrown away). Bad bytes of any kind give an answer, never a crash or a huge allocation.
std::string readModelFile(std::string_view bytes, ModelData& out);

// A cooked model under assets/ (e.g. "models/Soldier.gsm"), read once and shared; null, with an
// error line in the log naming the file and the fault, when it is missing or unreadable.
ModelRef loadModel(const std::string& relativePath);

} // namespace engine
