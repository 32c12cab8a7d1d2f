"""Pictures of a written model, as the exported file holds it, for looking at the work.

    blender -b --factory-startup -P tools/bodies/preview.py -- MODEL OUT_DIR [CLIP@SECONDS ...] [--view front|side|back|three|eye]
        [--with GUN] [--far DISTANCE_IN_MODEL_SIZES] [--focus HEIGHT]

Imports assets/models/MODEL.glb and renders one PNG a pose (the rest pose when no clip is given)
with Workbench under studio light, the model's own textures showing.
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still names numpy.bool, which numpy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models"))

VIEWS = {  # camera direction from the target, in Blender's axes (the model faces -Y)
    "front": Vector((0.0, -1.0, 0.05)), "back": Vector((0.0, 1.0, 0.1)), "side": Vector((-1.0, 0.0, 0.05)),
    "three": Vector((-0.7, -1.0, 0.25)), "eye": None,
}


def sheet(paths, out, columns=6):
    """Lays the pictures out in rows on one sheet, in order."""
    imgs = [bpy.data.images.load(p) for p in paths]
    w, h = imgs[0].size
    rows = (len(imgs) + columns - 1) // columns
    cols = min(columns, len(imgs))
    px = numpy.zeros((rows * h, cols * w, 4), dtype=numpy.float32)
    for i, img in enumerate(imgs):
        a = numpy.array(img.pixels[:], dtype=numpy.float32).reshape(h, w, 4)
        r, c = divmod(i, columns)
        # Blender's rows run bottom up: the first picture goes in the top row.
        px[(rows - 1 - r) * h:(rows - r) * h, c * w:(c + 1) * w] = a
    result = bpy.data.images.new("Sheet", cols * w, rows * h)
    result.pixels.foreach_set(px.ravel())
    result.filepath_raw = out
    result.file_format = 'PNG'
    result.save()


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    view, held, far = "three", None, 1.25
    focus = None
    for flag in ("--view", "--with", "--far", "--focus"):
        if flag in argv:
            i = argv.index(flag)
            if flag == "--view":
                view = argv[i + 1]
            elif flag == "--with":
                held = argv[i + 1]
            elif flag == "--focus":
                focus = float(argv[i + 1])
            else:
                far = float(argv[i + 1])
            del argv[i:i + 2]
    model, out, poses = argv[0], argv[1], argv[2:] or ["rest@0"]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=os.path.join(MODELS, model + ".glb"), bone_heuristic="BLENDER")
    rigs = [o for o in bpy.context.scene.objects if o.type == 'ARMATURE']
    if held:
        # A gun in the arms' hands: its "Gun" bone follows theirs, and it plays its clip of one name.
        bpy.ops.import_scene.gltf(filepath=os.path.join(MODELS, held + ".glb"), bone_heuristic="BLENDER")
        gun_rig = next(o for o in bpy.context.scene.objects if o.type == 'ARMATURE' and o not in rigs)
        c = gun_rig.pose.bones["Gun"].constraints.new('COPY_TRANSFORMS')
        c.target, c.subtarget = rigs[0], "Gun"
        c.target_space = c.owner_space = 'POSE'
        rigs.append(gun_rig)
    scene = bpy.context.scene
    scene.render.engine = 'BLENDER_WORKBENCH'
    scene.display.shading.light = 'STUDIO'
    scene.display.shading.color_type = 'TEXTURE'
    scene.display.shading.show_shadows = True
    scene.display.shading.show_cavity = True
    scene.render.resolution_x, scene.render.resolution_y = 480, 640
    scene.render.film_transparent = False
    scene.world = bpy.data.worlds.new("World")
    scene.world.color = (0.35, 0.38, 0.42)
    meshes = [o for o in scene.objects if o.type == 'MESH']
    lo = Vector([min((o.matrix_world @ Vector(c))[i] for o in meshes for c in o.bound_box) for i in range(3)])
    hi = Vector([max((o.matrix_world @ Vector(c))[i] for o in meshes for c in o.bound_box) for i in range(3)])
    centre, size = (lo + hi) / 2, (hi - lo).length
    if focus is not None:
        centre.z = focus  # a closer look at one height (a face, a belt)
    cam = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
    scene.collection.objects.link(cam)
    scene.camera = cam
    if view == "eye":
        # First person: the eye at the origin looking along the model's front.
        cam.location = Vector((0, 0, 0))
        cam.rotation_euler = (math.radians(90), 0, math.radians(180))
        # The game's view: 60 degrees up and down on a 16:9 screen.
        scene.render.resolution_x, scene.render.resolution_y = 640, 360
        cam.data.lens = 17.6
        cam.data.clip_start = 0.01
    else:
        d = VIEWS[view].normalized()
        cam.location = centre + d * size * far
        cam.rotation_euler = (-d).to_track_quat('-Z', 'Y').to_euler()
        cam.data.lens = 50
    os.makedirs(out, exist_ok=True)
    shots = []
    for pose in poses:
        clip, _, at = pose.partition("@")
        t = float(at or 0)
        for rig in rigs:
            if rig.animation_data:
                # The importer leaves the first clip playing: clear it so "rest" is the rest pose.
                rig.animation_data.action = None
                for track in list(rig.animation_data.nla_tracks):
                    rig.animation_data.nla_tracks.remove(track)
            for pb in rig.pose.bones:
                pb.location = (0, 0, 0)
                pb.rotation_quaternion = (1, 0, 0, 0)
            if clip != "rest":
                # The importer names a clip's action after the clip and the armature.
                action = bpy.data.actions.get(f"{clip}_{rig.name}") or bpy.data.actions.get(clip)
                if action:
                    rig.animation_data_create()
                    rig.animation_data.action = action
            for o in meshes:
                if o.animation_data:
                    o.animation_data.action = None
        scene.frame_set(int(round(t * scene.render.fps)))
        scene.render.filepath = os.path.join(out, f"{model}-{clip}-{t:.2f}-{view}.png".replace("@", "_"))
        bpy.ops.render.render(write_still=True)
        shots.append(scene.render.filepath)
    if len(shots) > 1:
        sheet(shots, os.path.join(out, f"{model}-{view}-sheet.png"), columns=3 if view == "eye" else 6)
    sys.stdout.flush()
    os._exit(0)


main()
