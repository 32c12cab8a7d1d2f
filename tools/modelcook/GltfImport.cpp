/*
 * Turns a glTF file, read through Assimp, into the engine's ModelData: skeleton, vertices with one
 * level of detail, at most one picture, and animation clips. The skeleton is built first, because
 * the mesh and clip passes both look bones up by name in the index it fills; materials are read
 * before the meshes that copy their colours. Source data is right-handed, so each position, normal
 * and transform is mirrored in X on its way out, and triangle winding is reversed to match. Clip
 * keys are resampled at a fixed rate, put through the same mirroring and decomposition as the bind
 * pose, then compared with it to drop what does not move.
 */
#include "tools/modelcook/GltfImport.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace cook {

using namespace engine;

namespace {

// Assimp indexes a matrix row first and glm column first, so the indices swap: the X translation
// at m[0][3] lands in r[3][0].
Mat4 toMat4(const aiMatrix4x4& m) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r[col][row] = m[static_cast<unsigned>(row)][static_cast<unsigned>(col)];
    return r;
}

// Right-handed to left-handed: X mirrored.
const Mat4 kMirror = glm::scale(Mat4(1), Vec3(-1, 1, 1));
// kMirror is its own inverse, so mirror(A) * mirror(B) equals mirror(A * B), and transforms may be
// mirrored before or after they are multiplied. A move of (2, 0, 0) becomes (-2, 0, 0), while a
// rotation stays a proper rotation.
Mat4 mirror(const Mat4& m) { return kMirror * m * kMirror; }
Vec3 mirror(const Vec3& v) { return {-v.x, v.y, v.z}; }

// Splits a matrix made of move, rotation and scale. Scale is the length of each axis column, so it
// comes out positive, and dividing by it leaves the pure rotation that quat_cast needs; no column
// may have zero length.
void decompose(const Mat4& m, Vec3& t, Quat& r, Vec3& s) {
    t = Vec3(m[3]);
    s = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    const glm::mat3 rot{Vec3(m[0]) / s.x, Vec3(m[1]) / s.y, Vec3(m[2]) / s.z};
    r = glm::normalize(glm::quat_cast(rot));
}

// Climbs from the node to the root, putting each parent's transform on the left, so a child C
// under P gives P * C. A null node gives the identity.
Mat4 globalOf(const aiNode* n) {
    Mat4 m(1);
    for (; n; n = n->mParent)
        m = toMat4(n->mTransformation) * m;
    return m;
}

// Clamped before scaling so the cast to a byte cannot wrap; 0.5 becomes 127.5 and rounds to 128.
uint8_t unit(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// What a vertex takes from its material. `textured` is set when the material uses the very picture
// kept in the model; otherwise the plain colour stands alone.
struct Material {
    Vec4 color{1};
    bool textured = false;
};

// Both conversions share one name so that sampleKeys can call it on position, scale and rotation
// keys alike.
Vec3 vec(const aiVector3D& v) { return {v.x, v.y, v.z}; }
Quat vec(const aiQuaternion& q) { return {q.w, q.x, q.y, q.z}; }

// Linear between the keys about `t` (rotations spherically), the ends held.
template <class Key, class Out, class Mix>
Out sampleKeys(const Key* keys, unsigned count, double t, Out fallback, Mix mix) {
    if (!count) return fallback;
    if (count == 1 || t <= keys[0].mTime) return vec(keys[0].mValue);
    // Keys must be in ascending time. The first key at or after `t` ends the interval, and `t` is
    // past the key before it, or an earlier turn would have returned. With keys at 0, 10 and 20, t
    // = 15 stops at i = 2 with f = 0.5.
    for (unsigned i = 1; i < count; ++i)
        if (t <= keys[i].mTime) {
            const double span = keys[i].mTime - keys[i - 1].mTime;
            const float f = span > 0 ? float((t - keys[i - 1].mTime) / span) : 0;
            return mix(vec(keys[i - 1].mValue), vec(keys[i].mValue), f);
        }
    return vec(keys[count - 1].mValue);
}


// Compares component by component, so a quaternion and its negation count as far apart though they
// are the same rotation; callers must line up the signs first.
template <class T> bool allNear(const std::vector<T>& v, const T& to, float eps) {
    for (const T& x : v)
        for (int i = 0; i < T::length(); ++i)
            if (std::abs(x[i] - to[i]) > eps) return false;
    return true;
}

// Keys that never change become one; keys that hold the bind pose all along become none.
template <class T> void shrink(std::vector<T>& keys, const T& bind, float eps) {
    if (keys.empty()) return;
    // The bind test has to come first: keys resting at the bind pose are also constant, and the
    // second test would keep one of them for nothing. Both tests measure from one fixed value, so
    // a slow drift cannot slip through as a chain of small steps.
    if (allNear(keys, bind, eps)) keys.clear();
    else if (allNear(keys, keys.front(), eps)) keys.erase(keys.begin() + 1, keys.end());
}

} // namespace

// Returns an empty string on success, otherwise the reason for failure. Results are appended to
// `out`, so pass a fresh one, and do not use it after an error, as it may be partly filled.
std::string importGltf(const std::string& path, float sampleRate, ModelData& out) {
    // The importer owns the scene, so it has to outlive every pointer taken from it below.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_LimitBoneWeights |
                  aiProcess_GenSmoothNormals | aiProcess_ValidateDataStructure);
    if (!scene || !scene->mRootNode) return importer.GetErrorString();

    // The skeleton: every node a mesh is skinned to, with the nodes below them that hold no mesh
    // (a prop bone such as the held rifle's), parents first.
    std::set<std::string> boneNames;
    // Names are gathered from all meshes before the tree is walked, since the walk must know at
    // each node whether something is skinned to it.
    for (unsigned m = 0; m < scene->mNumMeshes; ++m)
        for (unsigned b = 0; b < scene->mMeshes[m]->mNumBones; ++b)
            boneNames.insert(scene->mMeshes[m]->mBones[b]->mName.C_Str());
    std::map<std::string, int> boneIndex;
    std::map<std::string, Mat4> offsets; // mesh space to bone space, in mirrored space
    // Walks the tree depth first, appending a bone before its children so a parent's index is
    // lower than theirs. `above` is the unmirrored product of all transforms over the node, and
    // `parent` is -1 while no bone is directly above.
    std::function<void(const aiNode*, int, const Mat4&)> addBones = [&](const aiNode* n, int parent,
                                                                           const Mat4& above) {
        const std::string name = n->mName.C_Str();
        const bool bone = boneNames.count(name) || (parent >= 0 && n->mNumMeshes == 0);
        const Mat4 local = toMat4(n->mTransformation);
        // A node that is no bone breaks the chain: bones below it start as new roots with parent
        // -1. Its transform is not lost, as it goes on in `above`.
        if (!bone) {
            for (unsigned c = 0; c < n->mNumChildren; ++c)
                addBones(n->mChildren[c], -1, above * local);
            return;
        }
        Bone b;
        b.name = name;
        b.parent = parent;
        // A root bone takes in the transforms of the nodes above it, so its pose is in model space.
        decompose(mirror(parent < 0 ? above * local : local), b.position, b.rotation, b.scale);
        // Inverse of the whole bind transform down from the root. It stands for bones without skin
        // data, such as props; the mesh pass replaces it where a skin supplies its own matrix.
        b.inverseBind = glm::inverse(mirror(above * local));
        const int index = static_cast<int>(out.skeleton.bones.size());
        boneIndex[name] = index;
        out.skeleton.bones.push_back(b);
        for (unsigned c = 0; c < n->mNumChildren; ++c)
            addBones(n->mChildren[c], index, above * local);
    };
    addBones(scene->mRootNode, -1, Mat4(1));
    // Checked before the mesh pass, which narrows bone indices to 8 bits.
    if (out.skeleton.bones.size() > kMaxBones)
        return "more than " + std::to_string(kMaxBones) + " bones (" + std::to_string(out.skeleton.bones.size()) + ")";

    std::vector<Material> materials(scene->mNumMaterials);
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        const aiMaterial* mat = scene->mMaterials[i];
        aiColor4D c(1, 1, 1, 1);
        // Base colour is preferred, then the older diffuse colour; with neither, `c` keeps the
        // white it started with.
        if (mat->Get(AI_MATKEY_BASE_COLOR, c) != AI_SUCCESS) mat->Get(AI_MATKEY_COLOR_DIFFUSE, c);
        materials[i].color = {c.r, c.g, c.b, c.a};
        aiString tex;
        if (mat->GetTexture(aiTextureType_BASE_COLOR, 0, &tex) == AI_SUCCESS ||
            mat->GetTexture(aiTextureType_DIFFUSE, 0, &tex) == AI_SUCCESS) {
            const aiTexture* embedded = scene->GetEmbeddedTexture(tex.C_Str());
            if (!embedded || embedded->mHeight != 0) continue; // only embedded PNG or JPEG files
            const auto* bytes = reinterpret_cast<const uint8_t*>(embedded->pcData);
            // For a compressed embedded texture Assimp sets mHeight to 0 and puts the size in
            // bytes in mWidth, so this copies the encoded file as it is.
            std::vector<uint8_t> picture(bytes, bytes + embedded->mWidth);
            // The first picture found is kept and later ones are compared by content. Materials
            // with pictures A, B and A end up textured, plain and textured.
            if (out.picture.empty()) out.picture = picture;
            // One picture a body (one draw): a second, different one is left out.
            materials[i].textured = out.picture == picture;
        }
    }

    // The vertices in model space: each mesh's node transform applied, mirrored.
    ModelLod lod;
    // Adds the meshes of a node and then of its children. A mesh used by two nodes is added twice,
    // each time under that node's transform.
    std::function<void(const aiNode*)> addMeshes = [&](const aiNode* n) {
        const Mat4 world = mirror(globalOf(n));
        // The inverse transpose keeps normals perpendicular under uneven scale: with X doubled,
        // (1, 1, 0) must turn to (0.5, 1, 0) before normalising, not (2, 1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        for (unsigned k = 0; k < n->mNumMeshes; ++k) {
            const aiMesh* mesh = scene->mMeshes[n->mMeshes[k]];
            // Face indices count from 0 within each mesh, so they are shifted by the vertices
            // already stored.
            const uint32_t base = static_cast<uint32_t>(out.vertices.size());
            const Material& mat = materials[mesh->mMaterialIndex];
            // Assimp lists weights by bone; they are regrouped here by vertex.
            std::vector<std::vector<std::pair<int, float>>> influences(mesh->mNumVertices);
            for (unsigned b = 0; b < mesh->mNumBones; ++b) {
                const aiBone* bone = mesh->mBones[b];
                const int index = boneIndex.at(bone->mName.C_Str());
                // Bind matrix from the skin: model space to bone space through the mesh's own.
                out.skeleton.bones[static_cast<size_t>(index)].inverseBind =
                    mirror(toMat4(bone->mOffsetMatrix)) * glm::inverse(world);
                for (unsigned w = 0; w < bone->mNumWeights; ++w)
                    if (bone->mWeights[w].mVertexId < mesh->mNumVertices)
                        influences[bone->mWeights[w].mVertexId].push_back({index, bone->mWeights[w].mWeight});
            }
            // A node holding a mesh became a bone only if something is skinned to it. Otherwise
            // this is -1, and its unskinned vertices fall to joint 0.
            const int nodeBone = boneIndex.count(n->mName.C_Str()) ? boneIndex[n->mName.C_Str()] : -1;
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                SkinVertex sv;
                // `world` is already a mirrored transform, so the point must be mirrored before it
                // is multiplied, not after.
                sv.position = Vec3(world * Vec4(mirror(vec(mesh->mVertices[v])), 1));
                if (mesh->mNormals)
                    sv.normal = glm::normalize(normalMatrix * mirror(vec(mesh->mNormals[v])));
                if (mesh->mTextureCoords[0])
                    sv.uv = {mesh->mTextureCoords[0][v].x, 1 - mesh->mTextureCoords[0][v].y}; // the importer flips V
                // The material's own alpha is not carried over, because that byte holds the
                // picture flag.
                const Vec4 c = mat.color;
                sv.color[0] = unit(c.r), sv.color[1] = unit(c.g), sv.color[2] = unit(c.b);
                sv.color[3] = mat.textured ? 255 : 0; // alpha says whether the picture applies
                auto& inf = influences[v];
                // Strongest first, so the cut to four drops the weakest and slot 0 holds the
                // largest, which takes the rounding error below.
                std::sort(inf.begin(), inf.end(), [](auto& a, auto& b) { return a.second > b.second; });
                if (inf.size() > 4) inf.resize(4);
                // Summed after the cut, so the weights that remain are scaled back up to a full
                // share.
                float total = 0;
                for (auto& [bone, w] : inf)
                    total += w;
                if (inf.empty() || total <= 0) {
                    // Unskinned parts move with their own node's bone, or the root.
                    sv.joints[0] = static_cast<uint8_t>(std::max(nodeBone, 0));
                    sv.weights[0] = 255;
                } else {
                    int given = 0;
                    for (size_t i = 0; i < inf.size(); ++i) {
                        sv.joints[i] = static_cast<uint8_t>(inf[i].first);
                        sv.weights[i] = static_cast<uint8_t>(std::lround(inf[i].second / total * 255));
                        given += sv.weights[i];
                    }
                    // Two weights of 0.5 each round to 128, giving 256, so the first drops to 127.
                    // With four slots the correction is at most 2, and the largest weight is about
                    // 64 or more, so it cannot wrap.
                    sv.weights[0] = static_cast<uint8_t>(sv.weights[0] + (255 - given)); // sum exactly 255
                }
                out.vertices.push_back(sv);
            }
            // With base 100, a face 0, 1, 2 is stored as 100, 102, 101.
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                const aiFace& face = mesh->mFaces[f];
                if (face.mNumIndices != 3) continue; // points and lines
                // Mirrored, so the winding turns round.
                lod.indices.insert(lod.indices.end(), {base + face.mIndices[0], base + face.mIndices[2],
                                                       base + face.mIndices[1]});
            }
        }
        for (unsigned c = 0; c < n->mNumChildren; ++c)
            addMeshes(n->mChildren[c]);
    };
    addMeshes(scene->mRootNode);
    // Past this point there is at least one vertex, which the bounds below rely on when they take
    // front().
    if (lod.indices.empty()) return "no triangles";
    out.lods.push_back(std::move(lod));
    if (out.vertices.size() > 65536 * 4) return "more vertices than a body should have";
    // Starting from a real vertex rather than zero keeps the origin out of the box when the model
    // does not reach it.
    out.boundsMin = out.boundsMax = out.vertices.front().position;
    for (const SkinVertex& v : out.vertices) {
        out.boundsMin = glm::min(out.boundsMin, v.position);
        out.boundsMax = glm::max(out.boundsMax, v.position);
    }

    // Clips: every channel sampled at the fixed rate; channels that hold still are shrunk.
    for (unsigned a = 0; a < scene->mNumAnimations; ++a) {
        const aiAnimation* anim = scene->mAnimations[a];
        // Assimp gives key times in ticks and leaves the rate at 0 when the file names none; 25 is
        // then assumed.
        const double ticks = anim->mTicksPerSecond > 0 ? anim->mTicksPerSecond : 25;
        Clip clip;
        clip.name = anim->mName.C_Str();
        clip.sampleRate = sampleRate;
        // The clip runs from its first key to its last (an exporter may start it after 0).
        double first = anim->mDuration, last = 0;
        for (unsigned c = 0; c < anim->mNumChannels; ++c) {
            const aiNodeAnim* ch = anim->mChannels[c];
            // Pairs each kind's first key time with its key count. The 0.0 for a missing list is a
            // filler, and the test on n stops it from pulling `first` down to 0.
            for (auto [keys, n] : {std::pair{ch->mPositionKeys ? ch->mPositionKeys[0].mTime : 0.0, ch->mNumPositionKeys},
                                   std::pair{ch->mRotationKeys ? ch->mRotationKeys[0].mTime : 0.0, ch->mNumRotationKeys},
                                   std::pair{ch->mScalingKeys ? ch->mScalingKeys[0].mTime : 0.0, ch->mNumScalingKeys}})
                if (n) first = std::min(first, keys);
            if (ch->mNumPositionKeys) last = std::max(last, ch->mPositionKeys[ch->mNumPositionKeys - 1].mTime);
            if (ch->mNumRotationKeys) last = std::max(last, ch->mRotationKeys[ch->mNumRotationKeys - 1].mTime);
            if (ch->mNumScalingKeys) last = std::max(last, ch->mScalingKeys[ch->mNumScalingKeys - 1].mTime);
        }
        // With no keys at all, `first` is still the duration and `last` still 0; the clip then
        // becomes a single frame.
        if (first > last) first = last = 0;
        const double seconds = (last - first) / ticks;
        // Written as a negated test so that a NaN length is refused too.
        if (!(seconds <= 120)) return "clip \"" + clip.name + "\" lasts more than two minutes";
        // Both ends are sampled, hence the extra one: 1 second at 30 a second gives 31 frames.
        clip.frames = static_cast<uint32_t>(std::lround(seconds * sampleRate)) + 1;
        for (unsigned c = 0; c < anim->mNumChannels; ++c) {
            const aiNodeAnim* ch = anim->mChannels[c];
            auto it = boneIndex.find(ch->mNodeName.C_Str());
            // Channels that move a node outside the skeleton have nothing to drive and are passed
            // over.
            if (it == boneIndex.end()) continue;
            const Bone& bone = out.skeleton.bones[static_cast<size_t>(it->second)];
            // A root's keys are relative to the nodes above it, which its bind pose took in.
            Mat4 above(1);
            if (bone.parent < 0) {
                const aiNode* node = scene->mRootNode->FindNode(ch->mNodeName);
                above = node && node->mParent ? globalOf(node->mParent) : Mat4(1);
            }
            Track t;
            t.bone = static_cast<uint16_t>(it->second);
            for (uint32_t f = 0; f < clip.frames; ++f) {
                // The length is rounded to whole frames, so the last could overshoot. At 30 a
                // second, 1.02 seconds gives 32 frames; frame 31 would fall at 1.033 and is held
                // to 1.02.
                const double at = first + std::min(double(f) / sampleRate, seconds) * ticks;
                const Vec3 p = sampleKeys(ch->mPositionKeys, ch->mNumPositionKeys, at, Vec3(0),
                                          [](Vec3 x, Vec3 y, float k) { return glm::mix(x, y, k); });
                const Quat r = sampleKeys(ch->mRotationKeys, ch->mNumRotationKeys, at, Quat(1, 0, 0, 0),
                                          [](Quat x, Quat y, float k) { return glm::slerp(x, y, k); });
                const Vec3 s = sampleKeys(ch->mScalingKeys, ch->mNumScalingKeys, at, Vec3(1),
                                          [](Vec3 x, Vec3 y, float k) { return glm::mix(x, y, k); });
                Vec3 tp, ts;
                Quat tr;
                // Goes through the same steps as the bind pose in addBones, so that shrink can
                // compare the two directly.
                decompose(mirror(above * poseMatrix(p, r, s)), tp, tr, ts);
                // Keep each key in the same hemisphere as the one before, so blends take the short way.
                if (!t.rotations.empty() && glm::dot(t.rotations.back(), tr) < 0) tr = -tr;
                t.positions.push_back(tp);
                t.rotations.push_back(tr);
                t.scales.push_back(ts);
            }
            shrink(t.positions, bone.position, 1e-4f);
            // The sign is turned on a copy, leaving the bone alone. Keys of (-1, 0, 0, 0) against
            // a bind of (1, 0, 0, 0) are the same rotation, and without this shrink would take
            // them for movement. Checking the first key is enough when the keys hold still, since
            // their signs were lined up above.
            Quat bindRotation = bone.rotation;
            if (!t.rotations.empty() && glm::dot(t.rotations.front(), bindRotation) < 0) bindRotation = -bindRotation;
            shrink(t.rotations, bindRotation, 1e-4f);
            shrink(t.scales, bone.scale, 1e-4f);
            // A bone that stays at its bind pose gets no track. The clip itself is still stored,
            // even with no tracks, and keeps its name and frame count.
            if (!t.positions.empty() || !t.rotations.empty() || !t.scales.empty()) clip.tracks.push_back(std::move(t));
        }
        out.clips.push_back(std::move(clip));
    }
    return {};
}

} // namespace cook
