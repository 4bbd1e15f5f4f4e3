#version 330 core
// The vertex stage all mesh shaders share.
#include "mesh_vertex.glsl"
