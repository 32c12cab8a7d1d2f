"""What every body script shares: building shaped meshes, painting a texture atlas, rigging and
skinning, keying clips and writing (or checking) the .glb and its events file.

Blender's axes while authoring: +Z up, the body faces -Y (Blender's front view), its left side on
+X. The glTF exporter turns that into glTF's +Y up with the body facing +Z (see README.md).
"""
import json
import math
import os
import sys
import tempfile

import bmesh
import bpy
import numpy as np
from mathutils import Euler, Matrix, Quaternion, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glb as glb_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MODELS = os.path.join(ROOT, "assets", "models")
FPS = 30


# ---------------------------------------------------------------------------------------------
# Command line and scene

def options():
    """The script's own arguments, after Blender's "--": --check, and --out DIR to write elsewhere."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    opts = {"check": "--check" in argv, "out": MODELS, "only": []}
    rest = iter(argv)
    for a in rest:
        if a == "--out":
            opts["out"] = next(rest)
        elif a != "--check":
            opts["only"].append(a)
    return opts


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0


def v(*xs):
    return Vector(xs)


# ---------------------------------------------------------------------------------------------
# Meshes. Every builder returns a new mesh object with its modifiers applied and its transform
# baked in, so parts can be skinned and joined as they are.

def _object_from_bmesh(name, bm):
    mesh = bpy.data.meshes.new(name)
    bm.normal_update()
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    for p in mesh.polygons:
        p.use_smooth = True
    return obj


def _frame(direction, side_hint):
    """Two unit vectors across a direction: the first as close to side_hint as the direction allows."""
    d = direction.normalized()
    side = side_hint - d * side_hint.dot(d)
    if side.length < 1e-6:
        side = d.orthogonal()
    side.normalize()
    return side, d.cross(side).normalized()


def loft(name, rings, segments=10, side=None, caps=(True, True)):
    """A tube through rings of (centre, half-width along side, half-depth across it), in order.

    Each ring is an ellipse across the path at its centre; side is the direction its width lies
    along (default +X); caps closes the first and the last ring."""
    side = side or v(1, 0, 0)
    bm = bmesh.new()
    loops = []
    for i, (c, rw, rd) in enumerate(rings):
        c = Vector(c)
        prev_c = Vector(rings[max(i - 1, 0)][0])
        next_c = Vector(rings[min(i + 1, len(rings) - 1)][0])
        a, b = _frame(next_c - prev_c, side)
        ring = []
        for s in range(segments):
            ang = 2 * math.pi * s / segments
            ring.append(bm.verts.new(c + a * (math.cos(ang) * rw) + b * (math.sin(ang) * rd)))
        loops.append(ring)
    for r0, r1 in zip(loops, loops[1:]):
        for s in range(segments):
            t = (s + 1) % segments
            bm.faces.new((r0[s], r0[t], r1[t], r1[s]))
    for ring, flip, cap in ((loops[0], True, caps[0]), (loops[-1], False, caps[1])):
        if cap:
            centre = bm.verts.new(sum((p.co for p in ring), Vector()) / len(ring))
            for s in range(segments):
                t = (s + 1) % segments
                bm.faces.new((ring[t], ring[s], centre) if flip else (ring[s], ring[t], centre))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return _object_from_bmesh(name, bm)


def box(name, size, centre, bevel=0.008, rotation=(0, 0, 0), taper=None):
    """A bevelled box of full size (x, y, z) at centre, turned by rotation (degrees, XYZ).

    taper=(sx, sy) narrows the top face by those factors (a wedge-shaped pouch, a stock)."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for p in bm.verts:
        p.co = Vector((p.co.x * size[0], p.co.y * size[1], p.co.z * size[2]))
        if taper and p.co.z > 0:
            p.co.x *= taper[0]
            p.co.y *= taper[1]
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=list(bm.edges), offset=bevel, segments=2, profile=0.5, affect='EDGES')
    m = Euler([math.radians(a) for a in rotation], 'XYZ').to_matrix().to_4x4()
    bmesh.ops.transform(bm, matrix=Matrix.Translation(Vector(centre)) @ m, verts=bm.verts)
    obj = _object_from_bmesh(name, bm)
    _flat_edges(obj)
    return obj


def cylinder(name, radius, a, b, segments=10, bevel=0.004, radius_b=None):
    """A capped cylinder (or cone, with radius_b) from point a to point b, edges bevelled."""
    a, b = Vector(a), Vector(b)
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius,
                          radius2=radius if radius_b is None else radius_b, depth=(b - a).length)
    if bevel > 0:
        rims = [e for e in bm.edges if all(len(f.verts) == segments for f in e.link_faces)
                or any(len(f.verts) == segments for f in e.link_faces)]
        rims = [e for e in rims if abs(e.verts[0].co.z - e.verts[1].co.z) < 1e-6]
        bmesh.ops.bevel(bm, geom=rims, offset=bevel, segments=1, affect='EDGES')
    rot = Vector((0, 0, 1)).rotation_difference((b - a).normalized()).to_matrix().to_4x4()
    bmesh.ops.transform(bm, matrix=Matrix.Translation((a + b) / 2) @ rot, verts=bm.verts)
    obj = _object_from_bmesh(name, bm)
    _flat_edges(obj)
    return obj


def ellipsoid(name, centre, radii, segments=12, rings=8, shape=None):
    """A UV sphere scaled to radii; shape(co) may move each point (a jaw, a nose, a brim)."""
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=1.0)
    for p in bm.verts:
        co = Vector((p.co.x * radii[0], p.co.y * radii[1], p.co.z * radii[2]))
        p.co = (shape(co) if shape else co) + Vector(centre)
    return _object_from_bmesh(name, bm)


def subdivide(obj, levels=1):
    mod = obj.modifiers.new("Subdivision", 'SUBSURF')
    mod.levels = levels
    mod.render_levels = levels
    apply_modifiers(obj)
    return obj


def apply_modifiers(obj):
    bpy.context.view_layer.objects.active = obj
    for m in list(obj.modifiers):
        if m.type != 'ARMATURE':
            bpy.ops.object.modifier_apply(modifier=m.name)


def _flat_edges(obj, angle=40):
    """Hard-surface parts: smooth across gentle curves, sharp across their edges."""
    mesh = obj.data
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = math.radians(angle)


def triangles(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


# ---------------------------------------------------------------------------------------------
# Texture atlas: one image a model, split into named cells, painted with numpy. A model with one
# material is one draw call.

def value_noise(w, h, cells, seed, octaves=3):
    """Smooth tileable noise in 0..1 of shape (h, w), cells lattice squares across at the coarsest."""
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = cells * (2 ** o)
        lattice = rng.random((n, n))
        ys = np.linspace(0, n, h, endpoint=False)
        xs = np.linspace(0, n, w, endpoint=False)
        y0, x0 = np.floor(ys).astype(int), np.floor(xs).astype(int)
        fy, fx = ys - y0, xs - x0
        fy, fx = fy * fy * (3 - 2 * fy), fx * fx * (3 - 2 * fx)
        y1, x1 = (y0 + 1) % n, (x0 + 1) % n
        a = lattice[np.ix_(y0, x0)]
        b = lattice[np.ix_(y0, x1)]
        c = lattice[np.ix_(y1, x0)]
        d = lattice[np.ix_(y1, x1)]
        top = a + (b - a) * fx[None, :]
        bot = c + (d - c) * fx[None, :]
        out += amp * (top + (bot - top) * fy[:, None])
        total += amp
        amp *= 0.5
    return out / total


def hex_rgb(h):
    h = h.lstrip("#")
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


class Atlas:
    """A square RGB image in cells given as (x, y, w, h) fractions of its side, painted in place."""

    def __init__(self, size, cells, seed):
        self.size = size
        self.cells = cells
        self.seed = seed
        self.pixels = np.zeros((size, size, 3))

    def _rect(self, cell):
        x, y, w, h = self.cells[cell]
        s = self.size
        return int(y * s), int((y + h) * s), int(x * s), int((x + w) * s)

    def region(self, cell):
        y0, y1, x0, x1 = self._rect(cell)
        return self.pixels[y0:y1, x0:x1]

    def fill(self, cell, colour, grain=0.06, seed=0):
        """A flat colour with a fabric or leather grain."""
        r = self.region(cell)
        h, w = r.shape[:2]
        n = value_noise(w, h, 8, self.seed + seed, octaves=3) - 0.5
        r[:] = np.clip(hex_rgb(colour)[None, None, :] * (1 + grain * 2 * n[:, :, None]), 0, 1)
        return r

    def camouflage(self, cell, colours, blotch=4, seed=0):
        """Layered blotches of each colour over the first, as printed camouflage looks."""
        r = self.region(cell)
        h, w = r.shape[:2]
        r[:] = hex_rgb(colours[0])
        # Blotches from noise seen through a second noise (a domain warp), so their edges run in
        # irregular lobes rather than round spots.
        ys, xs = np.mgrid[0:h, 0:w]
        for i, c in enumerate(colours[1:]):
            k = self.seed + seed + 17 * (i + 1)
            n = value_noise(w, h, blotch, k, octaves=3)
            wx = (value_noise(w, h, blotch * 2, k + 5, octaves=2) - 0.5) * w * 0.35 / blotch
            wy = (value_noise(w, h, blotch * 2, k + 9, octaves=2) - 0.5) * h * 0.35 / blotch
            warped = n[(ys + wy.astype(int)) % h, (xs + wx.astype(int)) % w]
            r[warped > 0.55] = hex_rgb(c)
        grain = value_noise(w, h, 32, self.seed + seed + 5, octaves=1) - 0.5
        r *= (1 + 0.08 * grain)[:, :, None]
        np.clip(r, 0, 1, out=r)
        return r

    def wear(self, cell, colour, amount=0.12, seed=0):
        """Scuffs and fine scratches of a lighter colour, where a finish has worn through."""
        r = self.region(cell)
        h, w = r.shape[:2]
        n = value_noise(w, h, 24, self.seed + seed + 31, octaves=2)
        streak = value_noise(w, h, 64, self.seed + seed + 37, octaves=1)
        mask = (n > 1 - amount) | ((streak > 0.8) & (n > 0.5))
        r[mask] = r[mask] * 0.4 + hex_rgb(colour) * 0.6

    def stitch(self, cell, colour, every=0.25, horizontal=True):
        """Seams across a cell: lines of a darker thread."""
        r = self.region(cell)
        h, w = r.shape[:2]
        n = max(1, int(round(1 / every)))
        for k in range(1, n):
            if horizontal:
                r[int(k * h / n), :] = hex_rgb(colour)
            else:
                r[:, int(k * w / n)] = hex_rgb(colour)

    def image(self, name):
        img = bpy.data.images.new(name, self.size, self.size, alpha=False)
        rgba = np.ones((self.size, self.size, 4))
        # Painted with row 0 at the top of the picture; Blender's rows start at the bottom.
        rgba[:, :, :3] = self.pixels[::-1]
        # Eight bits a channel, as the file will hold; keeps the PNG free of sub-step noise.
        rgba = np.round(rgba * 255) / 255
        img.pixels.foreach_set(rgba.astype(np.float32).ravel())
        img.file_format = 'PNG'
        img.pack()
        return img


def material(name, atlas, roughness=0.8):
    """One material sampling the atlas for its base colour."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    bsdf = nodes["Principled BSDF"]
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = atlas.image(name)
    tex.interpolation = 'Linear'
    mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = 0.0
    bsdf.inputs["Specular"].default_value = 0.3
    return mat


def map_uv(obj, atlas, cell, metres=1.0, by_side=None):
    """Box-projects obj's faces into an atlas cell: a face takes the two axes across its normal.

    The cell spans `metres` of surface, so patterns keep one scale from part to part; by_side maps
    a facing ('-Y' for the front, '+Z' for the top, ...) to another cell (a face on a head)."""
    mesh = obj.data
    if not mesh.uv_layers:
        mesh.uv_layers.new(name="UVMap")
    uv = mesh.uv_layers.active.data
    lo = Vector([min(p.co[i] for p in mesh.vertices) for i in range(3)])
    hi = Vector([max(p.co[i] for p in mesh.vertices) for i in range(3)])
    for poly in mesh.polygons:
        n = poly.normal
        axis = max(range(3), key=lambda i: abs(n[i]))
        facing = ("+" if n[axis] > 0 else "-") + "XYZ"[axis]
        use = (by_side or {}).get(facing, cell)
        x, y, w, h = atlas.cells[use]
        u_axis, v_axis = {0: (1, 2), 1: (0, 2), 2: (0, 1)}[axis]
        for li in poly.loop_indices:
            co = mesh.vertices[mesh.loops[li].vertex_index].co
            if use != cell:
                # A cell of its own holds the whole of that side, stretched to fit.
                fu = (co[u_axis] - lo[u_axis]) / max(hi[u_axis] - lo[u_axis], 1e-6)
                fv = (co[v_axis] - lo[v_axis]) / max(hi[v_axis] - lo[v_axis], 1e-6)
                if facing in ("+X", "+Y"):
                    fu = 1 - fu
            else:
                fu = min((co[u_axis] - lo[u_axis]) / metres, 1.0)
                fv = min((co[v_axis] - lo[v_axis]) / metres, 1.0)
            # Keep half a texel inside the cell so filtering does not bleed the neighbour in.
            m = 1.0 / atlas.size
            uu = x + m + fu * (w - 2 * m)
            # Cells are laid out from the picture's top row: the part's top goes to the cell's top.
            vv = y + m + (1 - fv) * (h - 2 * m)
            uv[li].uv = (uu, 1.0 - vv)


# ---------------------------------------------------------------------------------------------
# Rig and skin

def armature(name, bones):
    """An armature from (name, head, tail, parent) tuples, in order, parents first."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode='EDIT')
    for bname, head, tail, parent in bones:
        eb = data.edit_bones.new(bname)
        eb.head, eb.tail = Vector(head), Vector(tail)
        eb.roll = 0
        if parent:
            eb.parent = data.edit_bones[parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode='OBJECT')
    for pb in obj.pose.bones:
        pb.rotation_mode = 'QUATERNION'
    return obj


def skin(part, rig, bones):
    """Skins one part: automatic (heat) weights when bones lists several, limited to those bones.

    One bone makes the part rigid on it (a helmet, a rifle, a boot's sole). The script knows which
    bones may move each part, so weights heat diffusion gave to any other bone are dropped; a
    vertex left with none (heat cannot reach a part hidden inside another) takes its nearest
    allowed bone."""
    for obj in bpy.context.selected_objects:
        obj.select_set(False)
    if len(bones) > 1:
        part.select_set(True)
        rig.select_set(True)
        bpy.context.view_layer.objects.active = rig
        bpy.ops.object.parent_set(type='ARMATURE_AUTO')
        part.select_set(False)
        rig.select_set(False)
    else:
        part.parent = rig
        mod = part.modifiers.new("Armature", 'ARMATURE')
        mod.object = rig
    mesh = part.data
    groups = {g.index: g.name for g in part.vertex_groups}
    weights = []
    for p in mesh.vertices:
        w = {groups[g.group]: g.weight for g in p.groups if groups[g.group] in bones and g.weight > 1e-3}
        if not w:
            w = {_nearest_bone(rig, p.co, bones): 1.0}
        top = sorted(w.items(), key=lambda kv: (-kv[1], kv[0]))[:4]
        total = sum(x for _, x in top)
        weights.append({b: x / total for b, x in top})
    for g in list(part.vertex_groups):
        part.vertex_groups.remove(g)
    made = {b: part.vertex_groups.new(name=b) for b in bones}
    for i, w in enumerate(weights):
        for b, x in w.items():
            made[b].add([i], x, 'REPLACE')


def _nearest_bone(rig, co, bones):
    def dist(name):
        b = rig.data.bones[name]
        a, t = b.head_local, b.tail_local
        d = t - a
        k = max(0.0, min(1.0, (co - a).dot(d) / max(d.length_squared, 1e-9)))
        return (co - (a + d * k)).length
    return min(bones, key=dist)


def join(parts, name):
    """Joins skinned parts into one mesh (vertex groups merge by bone name)."""
    for obj in bpy.context.selected_objects:
        obj.select_set(False)
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    bpy.ops.object.join()
    body = bpy.context.view_layer.objects.active
    body.name = name
    body.data.name = name
    return body


def two_bone(shoulder, target, upper, lower, pole):
    """The elbow (or knee) of a two-bone limb reaching from shoulder towards target, bending
    towards pole; a target out of reach is brought just within it."""
    s, t = Vector(shoulder), Vector(target)
    d = t - s
    reach = min(d.length, (upper + lower) * 0.995)
    d.normalize()
    t = s + d * reach
    a = (upper * upper - lower * lower + reach * reach) / (2 * reach)
    h = math.sqrt(max(upper * upper - a * a, 0.0))
    p = Vector(pole) - s
    p = (p - d * p.dot(d)).normalized()
    return s + d * a + p * h, t


# ---------------------------------------------------------------------------------------------
# Clips. A clip holds, per bone, keys of (seconds, (x, y, z) degrees) that turn the bone about the
# body's own axes as they stand in the rest pose (+X the body's left, -Y its front, +Z up; +X
# bends a spine forwards and swings a leg back), and for a root bone keys of (seconds, offset).
# Between keys the motion follows a Catmull-Rom curve (wrapped for a loop), baked into a key a
# frame, then keys the linear blend already gives are dropped.

def _catmull(p0, p1, p2, p3, s):
    return 0.5 * ((2 * p1) + (-p0 + p2) * s + (2 * p0 - 5 * p1 + 4 * p2 - p3) * s * s
                  + (-p0 + 3 * p1 - 3 * p2 + p3) * s * s * s)


def sample(keys, t, length, loop):
    """The value of a key list at time t; keys are (time, tuple) sorted by time."""
    times = [k[0] for k in keys]
    vals = [np.array(k[1], dtype=float) for k in keys]
    n = len(keys)
    if n == 1:
        return vals[0]
    if loop:
        # The last key of a loop repeats the first: wrap its neighbours round.
        if t >= times[-1]:
            t = times[-1]
        i = max(j for j in range(n - 1) if times[j] <= t) if t >= times[0] else 0
        prev = vals[i - 1] if i > 0 else vals[n - 2]
        nxt = vals[i + 2] if i + 2 < n else vals[1]
    else:
        if t <= times[0]:
            return vals[0]
        if t >= times[-1]:
            return vals[-1]
        i = max(j for j in range(n - 1) if times[j] <= t)
        prev = vals[i - 1] if i > 0 else vals[i]
        nxt = vals[i + 2] if i + 2 < n else vals[i + 1]
    s = (t - times[i]) / max(times[i + 1] - times[i], 1e-9)
    return _catmull(prev, vals[i], vals[i + 1], nxt, s)


def _reduce(frames, tolerance):
    """Indices of the frames to keep so linear blending between kept ones stays within tolerance."""
    keep = [0]
    i = 0
    n = len(frames)
    while i < n - 1:
        j = i + 1
        while j + 1 < n:
            ok = True
            for k in range(i + 1, j + 1):
                s = (k - i) / (j + 1 - i)
                if np.max(np.abs(frames[i] + (frames[j + 1] - frames[i]) * s - frames[k])) > tolerance:
                    ok = False
                    break
            if not ok:
                break
            j += 1
        keep.append(j)
        i = j
    return keep


def _key_track(pb, path, values, tolerance):
    """Keys a bone's sampled values (one a frame), dropping those the linear blend reproduces."""
    arr = [np.array(x[:]) for x in values]
    for f in _reduce(arr, tolerance):
        setattr(pb, path, values[f])
        pb.keyframe_insert(path, frame=f, group=pb.name)


def _begin_clip(rig, name):
    action = bpy.data.actions.new(name)
    rig.animation_data_create()
    rig.animation_data.action = action
    return action


def _end_clip(rig, name, action):
    for fc in action.fcurves:
        for k in fc.keyframe_points:
            k.interpolation = 'LINEAR'
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 0, action)
    strip.name = name
    rig.animation_data.action = None
    for pb in rig.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = Vector()


def _continuous(qs):
    """Quaternions with each on the same side as the one before, so blends take the short way."""
    for i in range(1, len(qs)):
        if qs[i - 1].dot(qs[i]) < 0:
            qs[i].negate()
    return qs


def key_clip(rig, name, length, rotations, offsets=None, loop=False):
    """Keys one clip as an action on its own NLA track (the exporter names the animation after it)."""
    offsets = offsets or {}
    action = _begin_clip(rig, name)
    frames = int(round(length * FPS))
    for bone, keys in sorted(rotations.items()):
        pb = rig.pose.bones[bone]
        rest = pb.bone.matrix_local.to_quaternion()
        qs = [rest.inverted() @ Euler([math.radians(a) for a in sample(keys, f / FPS, length, loop)],
                                      'XYZ').to_quaternion() @ rest for f in range(frames + 1)]
        _key_track(pb, "rotation_quaternion", _continuous(qs), 0.0015)
    for bone, keys in sorted(offsets.items()):
        pb = rig.pose.bones[bone]
        rest = pb.bone.matrix_local.to_3x3().inverted()
        locs = [rest @ Vector(sample(keys, f / FPS, length, loop)) for f in range(frames + 1)]
        _key_track(pb, "location", locs, 0.001)
    _end_clip(rig, name, action)
    return action


def key_matrices(rig, name, frames, moved=()):
    """Keys one clip from armature-space bone matrices, a dict of them a frame (parents first, as
    a bone's key is taken relative to its parent's matrix in the same frame). Bones in moved are
    keyed with their offset too; the others turn only."""
    action = _begin_clip(rig, name)
    bones = [b.name for b in rig.data.bones if b.name in frames[0]]
    tracks = {b: ([], []) for b in bones}
    for frame in frames:
        for b in bones:
            bone = rig.data.bones[b]
            parent = bone.parent
            if parent is not None and parent.name in frame:
                base = frame[parent.name] @ parent.matrix_local.inverted() @ bone.matrix_local
            elif parent is not None:
                base = parent.matrix_local @ parent.matrix_local.inverted() @ bone.matrix_local
            else:
                base = bone.matrix_local
            basis = base.inverted() @ frame[b]
            loc, rot, _ = basis.decompose()
            tracks[b][0].append(rot)
            tracks[b][1].append(loc)
    for b in bones:
        pb = rig.pose.bones[b]
        _key_track(pb, "rotation_quaternion", _continuous(tracks[b][0]), 0.0015)
        if b in moved:
            _key_track(pb, "location", tracks[b][1], 0.0005)
    _end_clip(rig, name, action)
    return action


# ---------------------------------------------------------------------------------------------
# Export and check

def _export(path, objects):
    for obj in bpy.context.scene.objects:
        obj.select_set(obj in objects)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format='GLB', use_selection=True, export_yup=True,
        export_apply=False, export_texcoords=True, export_normals=True, export_tangents=False,
        export_colors=False, export_materials='EXPORT', export_image_format='AUTO',
        export_cameras=False, export_lights=False, export_extras=False,
        export_skins=True, export_all_influences=False, export_def_bones=False,
        export_animations=True, export_force_sampling=False, export_nla_strips=True,
        export_frame_range=False, export_morph=False)


def write(name, objects, events=None, opts=None):
    """Writes assets/models/NAME.glb (and NAME.events.json when events are given), or under
    --check compares what would be written with the committed files. Returns False on a mismatch."""
    opts = opts or options()
    os.makedirs(opts["out"], exist_ok=True)
    glb = os.path.join(opts["out"], name + ".glb")
    ev_path = os.path.join(opts["out"], name + ".events.json")
    ev_text = json.dumps(events, indent=1, sort_keys=True) + "\n" if events is not None else None
    if not opts["check"]:
        _export(glb, objects)
        if ev_text is not None:
            with open(ev_path, "w", encoding="utf-8") as fh:
                fh.write(ev_text)
        print(f"bodies: wrote {name}.glb ({os.path.getsize(glb)} bytes)")
        return True
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, name + ".glb")
        _export(fresh, objects)
        if not os.path.exists(glb):
            print(f"bodies: {name}.glb is missing: run the script without --check")
            return False
        for line in glb_file.differences(glb, fresh):
            print(f"bodies: {name}.glb differs from its script: {line}")
            ok = False
    if ev_text is not None:
        old = open(ev_path, encoding="utf-8").read() if os.path.exists(ev_path) else None
        if old != ev_text:
            print(f"bodies: {name}.events.json differs from its script")
            ok = False
    if ok:
        print(f"bodies: {name} matches its script")
    return ok


def run(names, make):
    """Builds each model (only those named on the command line, when any are) with make(name),
    which returns the objects to export, the events (or None) and what it made; then writes or
    checks each, and ends Blender with the verdict."""
    opts = options()
    ok = True
    for name in names:
        if opts["only"] and name not in opts["only"]:
            continue
        reset()
        objects, events, made = make(name)
        print(f"bodies: {name}: {made}")
        ok = write(name, objects, events, opts) and ok
    finish(ok)


def finish(ok):
    """Ends the Blender run with the script's verdict as its exit status."""
    sys.stdout.flush()
    os._exit(0 if ok else 1)
