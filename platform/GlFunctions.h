// The OpenGL 3.3 core entry points the renderer uses, loaded through SDL from
// the current context (no link-time dependency on a GL dispatch library).
#pragma once

#include <GL/glcorearb.h>

// This X-macro list names the required entry points, each given as (pointer type from glcorearb.h,
// member name, GL symbol). GlFunctions expands it to declare its members, and Load expands it
// again to fetch them. Adding one entry therefore adds both the member and its loading. If the
// driver lacks an entry's symbol, Load fails, so an entry belongs here only if the renderer cannot
// run without it. The list order decides which missing function Load reports first.
#define PPP_GL_FUNCTIONS(X)                                             \
    X(PFNGLGETERRORPROC, GetError, glGetError)                          \
    X(PFNGLFINISHPROC, Finish, glFinish)                                \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                 \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                       \
    X(PFNGLENABLEPROC, Enable, glEnable)                                \
    X(PFNGLDISABLEPROC, Disable, glDisable)                             \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                          \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                             \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                    \
    X(PFNGLCLEARPROC, Clear, glClear)                                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate) \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                 \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                    \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                    \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                 \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)        \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                 \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)           \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                    \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)           \
    X(PFNGLCOPYTEXSUBIMAGE2DPROC, CopyTexSubImage2D, glCopyTexSubImage2D) \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)           \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage, glGetTexImage)                 \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)     \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers) \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)     \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                    \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)           \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                    \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                    \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)           \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange, glMapBufferRange)        \
    X(PFNGLFLUSHMAPPEDBUFFERRANGEPROC, FlushMappedBufferRange, glFlushMappedBufferRange) \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer, glUnmapBuffer)                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays) \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                    \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)              \
    X(PFNGLDRAWRANGEELEMENTSBASEVERTEXPROC, DrawRangeElementsBaseVertex, glDrawRangeElementsBaseVertex) \
    X(PFNGLPOINTPARAMETERIPROC, PointParameteri, glPointParameteri)     \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)              \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)              \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                 \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)  \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)              \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)           \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)              \
    X(PFNGLDETACHSHADERPROC, DetachShader, glDetachShader)              \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation) \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                 \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)              \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog) \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)           \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                    \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation) \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                       \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                       \
    X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                       \
    X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                       \
    X(PFNGLFENCESYNCPROC, FenceSync, glFenceSync)                       \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync, glClientWaitSync)        \
    X(PFNGLDELETESYNCPROC, DeleteSync, glDeleteSync)                    \
    X(PFNGLGETSTRINGIPROC, GetStringi, glGetStringi)

// Entry points used when the GL has them (null otherwise).
#define PPP_GL_OPTIONAL_FUNCTIONS(X)                                                                                   \
    X(PFNGLBUFFERSTORAGEPROC, BufferStorage, glBufferStorage)                                                          \
    X(PFNGLCOPYIMAGESUBDATAPROC, CopyImageSubData, glCopyImageSubData)

// This is a table of GL function pointers with one member per entry of the two lists, all null
// until Load. The pointers come from the context that was current during Load. Optional members
// may stay null even after a successful Load, so callers test the pointer as well as asking
// HasExtension. Assigning a default-constructed table clears every pointer at once, which tells
// code that checks a member, such as DeleteTextures, that nothing is loaded.
struct GlFunctions {
// Each expansion yields a member such as PFNGLCLEARPROC Clear = nullptr. The GL symbol name is not
// used here.
#define PPP_GL_MEMBER(type, name, symbol) type name = nullptr;
    // Required and optional members sit in the one struct in list order. HasExtension relies on
    // GetIntegerv and GetStringi, which both come from the required list.
    PPP_GL_FUNCTIONS(PPP_GL_MEMBER)
    PPP_GL_OPTIONAL_FUNCTIONS(PPP_GL_MEMBER)
#undef PPP_GL_MEMBER

    // Loads every entry point from the current context. On failure names the
    // first missing function in *missing and returns false. The optional
    // ones are looked up too; a caller asks the GL whether it has them
    // (HasExtension) before use.
    bool Load(const char** missing);
    // True when the current context is of at least the given version or
    // names the extension.
    bool HasExtension(int major, int minor, const char* extension) const;
};
