# Writes Stick.glb, the cooker's and loader's test model: a three-bone column ("Hips", "Spine",
# "Head") of two materials with two clips, "Walk" (a looping sway with the hips bobbing) and "Nod"
# (the head alone, once). Run: blender -b --factory-startup -P tests/data/models/make_stick.py
import os
import sys

import bpy

here = os.path.dirname(os.path.abspath(__file__))
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 30

# The body: a column 1.5 m tall standing on the origin (its centre 0.75 m up), ringed often enough
# to bend.
bpy.ops.mesh.primitive_cylinder_add(vertices=6, radius=0.15, depth=1.5, location=(0, 0, 0.75))
body = bpy.context.object
bpy.ops.object.mode_set(mode='EDIT')
bpy.ops.mesh.subdivide(number_cuts=3)
bpy.ops.object.mode_set(mode='OBJECT')
for name, colour in (("Cloth", (0.2, 0.35, 0.15, 1)), ("Skin", (0.8, 0.6, 0.45, 1))):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = colour
    body.data.materials.append(m)
for poly in body.data.polygons:
    poly.material_index = 1 if poly.center.z > 0.45 else 0

# The rig: Blender's Z up; the exporter turns it to Y up.
bpy.ops.object.armature_add(location=(0, 0, 0))
rig = bpy.context.object
bpy.ops.object.mode_set(mode='EDIT')
bones = rig.data.edit_bones
bones.remove(bones[0])
joints = (("Hips", None, 0.0, 0.6), ("Spine", "Hips", 0.6, 1.2), ("Head", "Spine", 1.2, 1.5))
for name, parent, z0, z1 in joints:
    b = bones.new(name)
    b.head = (0, 0, z0)
    b.tail = (0, 0, z1)
    if parent:
        b.parent = bones[parent]
        b.use_connect = True
bpy.ops.object.mode_set(mode='OBJECT')

body.select_set(True)
rig.select_set(True)
bpy.context.view_layer.objects.active = rig
bpy.ops.object.parent_set(type='ARMATURE_AUTO')

def clip(name, frames, keys):
    rig.animation_data_create()
    action = bpy.data.actions.new(name)
    rig.animation_data.action = action
    bpy.ops.object.mode_set(mode='POSE')
    for frame, bone, angle, lift in keys:
        pb = rig.pose.bones[bone]
        pb.rotation_mode = 'XYZ'
        pb.rotation_euler = (angle, 0, 0)
        pb.location = (0, lift, 0)
        pb.keyframe_insert("rotation_euler", frame=frame)
        if bone == "Hips":
            pb.keyframe_insert("location", frame=frame)
    bpy.ops.object.mode_set(mode='OBJECT')
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, frames[0], action)
    rig.animation_data.action = None

clip("Walk", (1, 31), [(1, "Hips", 0, 0), (16, "Hips", 0, 0.05), (31, "Hips", 0, 0),
                       (1, "Spine", -0.3, 0), (16, "Spine", 0.3, 0), (31, "Spine", -0.3, 0)])
clip("Nod", (1, 11), [(1, "Head", 0, 0), (6, "Head", 0.6, 0), (11, "Head", 0, 0)])

out = os.path.join(here, "Stick.glb")
bpy.ops.export_scene.gltf(filepath=out, export_format='GLB', export_animations=True, export_skins=True,
                          export_nla_strips=True, export_force_sampling=True, export_apply=False)
print("wrote", out, os.path.getsize(out), "bytes")
