/*
 * Turns a ModelData into one string of tagged sections and back, and shares loaded models by path.
 * Writing goes through sectionBytes and a Writer; reading checks the header and table, hands each
 * known section to readSection with its own Reader, then lets checkModel compare the sections with
 * each other. sectionBytes and readSection mirror each other field by field, so a change in one
 * needs its twin in the other. Sections depend on earlier ones: index width comes from the vertex
 * count, and events attach to clips already read. Faults travel as text, and an empty string means
 * success.
 */
#include "engine/anim/ModelFile.h"

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/scene/Assets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace engine {

static_assert(std::endian::native == std::endian::little, "the model file is read and written as it lies in memory");

namespace {

using Tag = std::array<char, 4>;
constexpr Tag kInfo{'I', 'N', 'F', 'O'}, kVert{'V', 'E', 'R', 'T'}, kLods{'L', 'O', 'D', 'S'},
    kSkel{'S', 'K', 'E', 'L'}, kClip{'C', 'L', 'I', 'P'}, kEvnt{'E', 'V', 'N', 'T'}, kPict{'P', 'I', 'C', 'T'};
// 16 is the four-letter mark plus three u32 fields; 12 is a tag plus two u32 fields.
constexpr size_t kHeader = 16, kTableEntry = 12;

class Writer {
  public:
    // The argument's type alone sets how many bytes go out, which is why callers cast sizes and
    // indices to a fixed width first.
    template <class T> void put(const T& v) {
        const auto* p = reinterpret_cast<const char*>(&v);
        out.append(p, sizeof(T));
    }
    void putVec(const Vec3& v) {
        put(v.x), put(v.y), put(v.z);
    }
    void putQuat(const Quat& q) {
        // Normalising keeps every component within -1 to 1, the range the 16-bit scale covers; the
        // clamp catches rounding just past it. A component of 0.5 becomes 16383.5 and is stored as
        // 16384.
        const Quat n = glm::normalize(q);
        for (float c : {n.x, n.y, n.z, n.w})
            put(static_cast<int16_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 32767)));
    }
    void putName(std::string_view s) {
        // Length and bytes are cut at the same 65535, so a longer name still leaves the reader at
        // the right place for the next field.
        put(static_cast<uint16_t>(std::min<size_t>(s.size(), 65535)));
        out.append(s.substr(0, 65535));
    }
    std::string out;
};

// Reads within one section; the first fault sticks and every later read gives zeros.
class Reader {
  public:
    Reader(std::string_view bytes, const char* section) : b_(bytes), section_(section) {}
    template <class T> T get() {
        T v{};
        if (!need(sizeof(T))) return v;
        // Names have odd lengths, so a value may start at an unaligned address; memcpy copes with
        // that where a pointer cast would not.
        std::memcpy(&v, b_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return v;
    }
    float getFloat() {
        const float f = get<float>();
        // The bad value is still returned, but the recorded fault makes readModelFile refuse the
        // model.
        if (!std::isfinite(f)) fail("a number is not finite");
        return f;
    }
    Vec3 getVec() {
        // Separate declarators run left to right, so x, y and z are read in file order; arguments
        // in a constructor call's parentheses would have no promised order.
        const float x = getFloat(), y = getFloat(), z = getFloat();
        return {x, y, z};
    }
    Quat getQuat() {
        float c[4];
        for (float& v : c)
            v = static_cast<float>(get<int16_t>()) / 32767.0f;
        // The file holds x, y, z, w, while the constructor takes w first.
        const Quat q(c[3], c[0], c[1], c[2]);
        const float len = glm::length(q);
        // Rounding to 16 bits cannot shrink a unit quaternion this far, so a short one is bad
        // data. The test also keeps the division below away from zero, including when an earlier
        // fault made all four reads zero.
        if (len < 0.5f) {
            fail("a rotation is not a unit quaternion");
            return Quat(1, 0, 0, 0);
        }
        return q / len;
    }
    std::string getName() {
        const auto n = get<uint16_t>();
        if (!need(n)) return {};
        std::string s(b_.substr(at_, n));
        at_ += n;
        return s;
    }
    // A count of items of at least `itemBytes` each, refused when the section cannot hold them.
    uint32_t getCount(size_t itemBytes, const char* what) {
        const auto n = get<uint32_t>();
        if (!error.empty()) return 0;
        // Dividing the bytes left avoids the overflow that multiplying the count could bring. With
        // 100 bytes left and 44 an item, 2 passes and 3 is refused before the caller allocates
        // anything. Returning 0 turns the caller's loop into a no-op.
        if (itemBytes && n > (b_.size() - at_) / itemBytes) {
            fail(std::string("more ") + what + " than the section holds");
            return 0;
        }
        return n;
    }
    bool need(size_t n) {
        if (!error.empty()) return false;
        // at_ never passes the end, so this subtraction cannot wrap, whereas at_ + n could for a
        // huge n.
        if (n > b_.size() - at_) {
            fail("ends early");
            return false;
        }
        return true;
    }
    void fail(const std::string& why) {
        if (error.empty()) error = std::string(section_) + ": " + why;
    }
    std::string error;

  private:
    std::string_view b_;
    const char* section_;
    size_t at_ = 0;
};

void writeChannel(Writer& w, const std::vector<Vec3>& keys) {
    w.put(static_cast<uint32_t>(keys.size()));
    for (const Vec3& k : keys)
        w.putVec(k);
}

void writeChannel(Writer& w, const std::vector<Quat>& keys) {
    w.put(static_cast<uint32_t>(keys.size()));
    for (const Quat& k : keys)
        w.putQuat(k);
}

template <class T, class Get>
void readChannel(Reader& r, uint32_t frames, std::vector<T>& keys, size_t keyBytes, Get get) {
    const uint32_t n = r.getCount(keyBytes, "keys");
    // keyAt in Pose.cpp indexes any channel of two or more keys by frame number without a bounds
    // check, so this rule keeps it inside the vector. For a clip of 30 frames, 0, 1 and 30 keys
    // pass and 12 are refused.
    if (n != 0 && n != 1 && n != frames) r.fail("a channel holds neither 0, 1 nor a key every frame");
    if (!r.error.empty()) return;
    keys.reserve(n);
    for (uint32_t i = 0; i < n && r.error.empty(); ++i)
        keys.push_back(get());
}

// shortIndices must come from the same vertex-count test that readSection makes, because the width
// is not stored in the file.
std::string sectionBytes(const Tag& tag, const ModelData& m, bool shortIndices) {
    Writer w;
    if (tag == kInfo) {
        w.putName(m.name);
        w.putVec(m.boundsMin);
        w.putVec(m.boundsMax);
    } else if (tag == kVert) {
        w.put(static_cast<uint32_t>(m.vertices.size()));
        for (const SkinVertex& v : m.vertices) {
            w.putVec(v.position);
            w.putVec(v.normal);
            w.put(v.uv.x), w.put(v.uv.y);
            w.out.append(reinterpret_cast<const char*>(v.color), 4);
            w.out.append(reinterpret_cast<const char*>(v.joints), 4);
            w.out.append(reinterpret_cast<const char*>(v.weights), 4);
        }
    } else if (tag == kLods) {
        w.put(static_cast<uint32_t>(m.lods.size()));
        for (const ModelLod& l : m.lods) {
            w.put(l.distance);
            w.put(static_cast<uint32_t>(l.indices.size()));
            for (uint32_t i : l.indices)
                shortIndices ? w.put(static_cast<uint16_t>(i)) : w.put(i);
        }
    } else if (tag == kSkel) {
        w.put(static_cast<uint32_t>(m.skeleton.bones.size()));
        for (const Bone& b : m.skeleton.bones) {
            w.putName(b.name);
            w.put(static_cast<int32_t>(b.parent));
            w.putVec(b.position);
            w.putQuat(b.rotation);
            w.putVec(b.scale);
            // Matrices go out column by column, and readSection fills them in the same order.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    w.put(b.inverseBind[c][r]);
        }
    } else if (tag == kClip) {
        w.put(static_cast<uint32_t>(m.clips.size()));
        for (const Clip& c : m.clips) {
            w.putName(c.name);
            w.put(c.sampleRate);
            w.put(c.speed);
            w.put(c.frames);
            w.put(static_cast<uint32_t>(c.tracks.size()));
            for (const Track& t : c.tracks) {
                w.put(t.bone);
                writeChannel(w, t.positions);
                writeChannel(w, t.rotations);
                writeChannel(w, t.scales);
            }
        }
    } else if (tag == kEvnt) {
        // Events of all clips share one flat list, so the total has to be known before the first
        // is written; each event then carries its clip's index.
        uint32_t n = 0;
        for (const Clip& c : m.clips)
            n += static_cast<uint32_t>(c.events.size());
        w.put(n);
        for (size_t ci = 0; ci < m.clips.size(); ++ci)
            for (const ClipEvent& e : m.clips[ci].events) {
                w.put(static_cast<uint16_t>(ci));
                w.put(e.time);
                w.putName(e.name);
            }
    } else if (tag == kPict) {
        w.out.assign(m.picture.begin(), m.picture.end());
    }
    // A member of a local is not moved implicitly on return, so without std::move the whole
    // section would be copied.
    return std::move(w.out);
}

void readSection(const Tag& tag, std::string_view bytes, ModelData& m, Reader& r) {
    if (tag == kInfo) {
        m.name = r.getName();
        m.boundsMin = r.getVec();
        m.boundsMax = r.getVec();
    } else if (tag == kVert) {
        // 44 bytes is the exact size of a vertex: 12 for position, 12 for normal, 8 for uv and
        // three groups of 4.
        const uint32_t n = r.getCount(44, "vertices");
        m.vertices.resize(n);
        for (SkinVertex& v : m.vertices) {
            v.position = r.getVec();
            v.normal = r.getVec();
            v.uv.x = r.getFloat();
            v.uv.y = r.getFloat();
            for (auto* a : {v.color, v.joints, v.weights})
                for (int i = 0; i < 4; ++i)
                    a[i] = r.get<uint8_t>();
        }
    } else if (tag == kLods) {
        // 8 is the smallest level, a distance and an index count with no indices; getCount needs
        // only a lower bound.
        const uint32_t n = r.getCount(8, "levels of detail");
        // VERT must already be read here, or the width would be judged from an empty vertex list.
        // At 65536 vertices the highest index is 65535, which still fits in 16 bits.
        const bool shortIndices = m.vertices.size() <= 65536;
        for (uint32_t l = 0; l < n && r.error.empty(); ++l) {
            ModelLod lod;
            lod.distance = r.getFloat();
            const uint32_t count = r.getCount(shortIndices ? 2 : 4, "indices");
            lod.indices.resize(count);
            for (uint32_t& i : lod.indices)
                i = shortIndices ? r.get<uint16_t>() : r.get<uint32_t>();
            m.lods.push_back(std::move(lod));
        }
    } else if (tag == kSkel) {
        // The sum follows the fields below in order, with the name counted as its 2-byte length
        // alone: 102 bytes for an unnamed bone.
        const uint32_t n = r.getCount(2 + 4 + 12 + 8 + 12 + 64, "bones");
        m.skeleton.bones.resize(n);
        for (Bone& b : m.skeleton.bones) {
            b.name = r.getName();
            b.parent = r.get<int32_t>();
            b.position = r.getVec();
            b.rotation = r.getQuat();
            b.scale = r.getVec();
            for (int c = 0; c < 4; ++c)
                for (int row = 0; row < 4; ++row)
                    b.inverseBind[c][row] = r.getFloat();
        }
    } else if (tag == kClip) {
        const uint32_t n = r.getCount(2 + 16, "clips");
        for (uint32_t c = 0; c < n && r.error.empty(); ++c) {
            Clip clip;
            clip.name = r.getName();
            clip.sampleRate = r.getFloat();
            clip.speed = r.getFloat();
            clip.frames = r.get<uint32_t>();
            // sampleClip computes frames - 1 unsigned, so a clip with 0 frames would wrap to a
            // huge last frame; it is refused here.
            if (r.error.empty() && (clip.sampleRate <= 0 || clip.frames == 0))
                r.fail("clip \"" + clip.name + "\" has no frames or no rate");
            // 14 is a u16 bone plus three u32 key counts, the size of a track whose channels are
            // all empty.
            const uint32_t tracks = r.getCount(14, "tracks");
            for (uint32_t t = 0; t < tracks && r.error.empty(); ++t) {
                Track track;
                track.bone = r.get<uint16_t>();
                readChannel(r, clip.frames, track.positions, 12, [&] { return r.getVec(); });
                readChannel(r, clip.frames, track.rotations, 8, [&] { return r.getQuat(); });
                readChannel(r, clip.frames, track.scales, 12, [&] { return r.getVec(); });
                clip.tracks.push_back(std::move(track));
            }
            m.clips.push_back(std::move(clip));
        }
    } else if (tag == kEvnt) {
        const uint32_t n = r.getCount(8, "events");
        for (uint32_t i = 0; i < n && r.error.empty(); ++i) {
            const auto clip = r.get<uint16_t>();
            ClipEvent e;
            e.time = r.getFloat();
            e.name = r.getName();
            if (r.error.empty() && clip >= m.clips.size()) r.fail("an event names a clip that is not there");
            // Leaving now matters because the clip index may be out of range, and the next line
            // uses it unchecked.
            if (!r.error.empty()) break;
            m.clips[clip].events.push_back(std::move(e));
        }
        // clipEvents walks the list as it stands, so sorting makes it report events in time order;
        // the stable sort keeps events at equal times in file order.
        for (Clip& c : m.clips)
            std::stable_sort(c.events.begin(), c.events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    } else if (tag == kPict) {
        m.picture.assign(bytes.begin(), bytes.end());
    }
}

// What the sections read must agree on: bones, indices and tracks point at what is there.
std::string checkModel(const ModelData& m) {
    const auto& bones = m.skeleton.bones;
    if (bones.size() > kMaxBones) return "SKEL: more than " + std::to_string(kMaxBones) + " bones";
    // modelSpace makes a single forward pass and needs each parent's matrix finished before its
    // children. Bone 0 can therefore only have parent -1, which marks a root.
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].parent >= static_cast<int>(i) || bones[i].parent < -1)
            return "SKEL: bone \"" + bones[i].name + "\" has a parent that does not come before it";
    // A joint with zero weight has no influence, so its index is not checked. The floor of 1 lets
    // a model without bones weight its vertices to joint 0.
    for (const SkinVertex& v : m.vertices)
        for (int k = 0; k < 4; ++k)
            if (v.weights[k] && v.joints[k] >= std::max<size_t>(bones.size(), 1))
                return "VERT: a vertex is weighted to a bone that is not there";
    if (m.lods.empty()) return "LODS: no triangles";
    for (const ModelLod& l : m.lods) {
        if (l.indices.size() % 3) return "LODS: a level's indices are not whole triangles";
        for (uint32_t i : l.indices)
            if (i >= m.vertices.size()) return "LODS: an index beyond the vertices";
    }
    for (const Clip& c : m.clips)
        for (const Track& t : c.tracks)
            if (t.bone >= bones.size()) return "CLIP: clip \"" + c.name + "\" moves a bone that is not there";
    return {};
}

} // namespace

std::string writeModelFile(const ModelData& m) {
    const bool shortIndices = m.vertices.size() <= 65536;
    const Tag tags[] = {kInfo, kVert, kLods, kSkel, kClip, kEvnt, kPict};
    std::string body;
    Writer table;
    // Offsets count from the file's start. With seven sections this is 16 + 7 * 12 = 100, where
    // the first section begins.
    const size_t start = kHeader + std::size(tags) * kTableEntry;
    for (const Tag& tag : tags) {
        const std::string s = sectionBytes(tag, m, shortIndices);
        table.out.append(tag.data(), 4);
        table.put(static_cast<uint32_t>(start + body.size()));
        // The size is taken before padding, so the reader's view of a section ends at its real
        // last byte.
        table.put(static_cast<uint32_t>(s.size()));
        body += s;
        // The outer remainder turns a pad of 4 into 0: a body of 10 bytes gets 2 more, one of 12
        // gets none. Since start is itself a multiple of four, aligning the body aligns the file
        // offsets.
        body.append((4 - body.size() % 4) % 4, '\0'); // sections start on four bytes
    }
    Writer head;
    head.out = "GSMD";
    head.put(kModelFileVersion);
    head.put(static_cast<uint32_t>(std::size(tags)));
    head.put(static_cast<uint32_t>(start + body.size()));
    return head.out + table.out + body;
}

std::string readModelFile(std::string_view bytes, ModelData& out) {
    // Levels and clips are appended while reading, so a reused object must be emptied first or it
    // would keep the old ones.
    out = ModelData{};
    if (bytes.size() < kHeader || bytes.substr(0, 4) != "GSMD") return "not a cooked model";
    Reader head(bytes.substr(4, kHeader - 4), "header");
    const auto version = head.get<uint32_t>();
    const auto sections = head.get<uint32_t>();
    const auto size = head.get<uint32_t>();
    // The version is tested before the rest of the header is relied on, so a file of another
    // version is reported as such and not as damaged.
    if (version != kModelFileVersion)
        return "version " + std::to_string(version) + ", this game reads " + std::to_string(kModelFileVersion);
    if (size != bytes.size())
        return "its header says " + std::to_string(size) + " bytes, the file has " + std::to_string(bytes.size());
    // This bound keeps every table entry's substr inside the file; substr throws when its start
    // lies past the end.
    if (sections > (bytes.size() - kHeader) / kTableEntry) return "its section table ends early";
    bool seen[7] = {};
    const Tag order[] = {kInfo, kVert, kLods, kSkel, kClip, kEvnt, kPict};
    // Keys are positions in `order`, and the map iterates them ascending, so a table listing EVNT
    // before CLIP is still read with CLIP first.
    std::map<int, std::string_view> found; // read in this order: the events need the clips
    for (uint32_t s = 0; s < sections; ++s) {
        Reader entry(bytes.substr(kHeader + s * kTableEntry, kTableEntry), "table");
        Tag tag;
        for (char& c : tag)
            c = entry.get<char>();
        const auto offset = entry.get<uint32_t>();
        const auto length = entry.get<uint32_t>();
        // Comparing length with what remains after offset avoids adding two u32 values, whose sum
        // could wrap round and pass.
        if (offset > bytes.size() || length > bytes.size() - offset) return "a section lies beyond the file's end";
        const auto known = std::find(std::begin(order), std::end(order), tag);
        if (known == std::end(order)) continue;
        const int i = static_cast<int>(known - std::begin(order));
        if (seen[i]) return std::string(tag.data(), 4) + ": twice";
        seen[i] = true;
        found[i] = bytes.substr(offset, length);
    }
    // Only VERT, LODS and SKEL are required. Without INFO, CLIP, EVNT or PICT the matching fields
    // keep their defaults.
    for (int i : {1, 2, 3})
        if (!seen[i]) return std::string(order[i].data(), 4) + ": missing";
    for (auto& [i, section] : found) {
        // Reader keeps only the pointer to this name, so the string has to outlive it.
        const std::string name(order[i].data(), 4);
        Reader r(section, name.c_str());
        readSection(order[i], section, out, r);
        // Only the first faulty section is reported. Bytes left unread at a section's end are not
        // a fault.
        if (!r.error.empty()) return r.error;
    }
    return checkModel(out);
}

// The lock is held through the file read, so two threads asking for one path load it once, and
// loads of different paths wait for each other.
ModelRef loadModel(const std::string& relativePath) {
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<const ModelData>, std::less<>> cache;
    std::lock_guard guard(lock);
    // The cache holds weak pointers: a model lives as long as someone uses it, and a request after
    // the last user let go reads the file again.
    if (auto kept = cache[relativePath].lock()) return kept;
    const FileRead file = Files::readAll(assetPath(relativePath));
    if (!file) {
        Log::error("Model \"{}\" not loaded: {}", relativePath, file.error);
        return nullptr;
    }
    auto model = std::make_shared<ModelData>();
    if (std::string why = readModelFile(file.data, *model); !why.empty()) {
        Log::error("Model \"{}\" not loaded: {}", relativePath, why);
        return nullptr;
    }
    // Only a model that passed the checks is stored, so a failed path is tried, and logged, again
    // on the next call.
    cache[relativePath] = model;
    return model;
}

} // namespace engine
