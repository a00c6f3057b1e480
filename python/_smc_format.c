/* SPDX-License-Identifier: MIT */
/*
 * _smc_format: the Python module over the smc_format library. Every number
 * comes from the library: the values from its decoders and encoders, and
 * each type's size, order, range and resolution from its functions too. This
 * file only moves Python objects in and out, and says what went wrong.
 *
 * Built against the stable ABI from Python 3.11 on (the first limited API
 * with the buffer protocol); against the full API for 3.9 and 3.10.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <float.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "smc_format.h"

/* ------------------------------------------------------------------------
 * ValueType objects: one per type of the library, made when the module is
 * imported and never freed, so that ValueType("flt") is ValueType.FLT.
 */

typedef struct {
    PyObject ob_base; /* what PyObject_HEAD declares */
    smc_value_type type;
    Py_ssize_t size;
    smc_byte_order order;
    int is_fixed; /* a format of the 16-bit family */
    smc_fixed_format format;
    int is_signed;
    double lowest;
    double highest;
    double resolution; /* 0 for flt, which has none */
    int many_as_float; /* decode_many gives array('f'): a float holds every value */
    PyObject *code;    /* "flt ", as the SMC writes it */
    PyObject *label;   /* "flt", for messages */
    PyObject *name;    /* "FLT", the constant's name */
} ValueTypeObject;

/* CHUNK_VALUES sizes the stack buffers in which decode_many assembles raw values (1024 of two
   bytes, so 2 KiB). RELEASE_GIL_VALUES is the count from which it lets other Python threads run;
   below that, giving up the lock and taking it back is not worth its cost. */
enum { CHUNK_VALUES = 1024, RELEASE_GIL_VALUES = 65536 };

static PyObject *value_type_class;
static ValueTypeObject *value_types[SMC_VALUE_TYPE_COUNT];
static Py_ssize_t value_type_count;
static PyObject *float_array_template;  /* array.array('f', [0.0]) */
static PyObject *double_array_template; /* array.array('d', [0.0]) */
static PyObject *int_zero;
static PyObject *decimal_module_name;   /* "decimal" */
static PyObject *fractions_module_name; /* "fractions" */
static PyObject *fraction_digits_scale; /* 10 ** FRACTION_DIGITS */

/* Linear search through the registered types. The result is borrowed, and NULL comes without an
   exception, so the callers raise their own ValueError. */
static ValueTypeObject *find_type(smc_value_type type) {
    for (Py_ssize_t i = 0; i < value_type_count; ++i) {
        if (value_types[i]->type == type) {
            return value_types[i];
        }
    }
    return NULL;
}

/* Sets TypeError "<what> must be <expected>, not <type name>". */
static void type_error(const char *what, const char *expected, PyObject *got) {
    /* The name is read as an attribute because the type structure is opaque under the stable ABI.
       If the lookup fails, its own exception stays set, so the caller can return an error in
       either case. */
    PyObject *name = PyObject_GetAttrString((PyObject *)Py_TYPE(got), "__name__");
    if (name != NULL) {
        PyErr_Format(PyExc_TypeError, "%s must be %s, not %S", what, expected, name);
        Py_DECREF(name);
    }
}

/* The type that a code names (str or bytes, with or without its trailing
 * blanks), borrowed; NULL with ValueError for no type. */
static ValueTypeObject *type_from_code(PyObject *code) {
    const char *text = NULL;
    Py_ssize_t length = 0;
    if (PyUnicode_Check(code)) {
        /* The UTF-8 text belongs to the str object and lives as long as it does, so there is
           nothing to free. A str that has no UTF-8 form, such as a lone surrogate, fails here with
           Python's own error. */
        text = PyUnicode_AsUTF8AndSize(code, &length);
        if (text == NULL) {
            return NULL;
        }
    } else if (PyBytes_Check(code)) {
        char *bytes = NULL;
        /* Because a length pointer is passed, bytes holding a NUL are accepted here; the strlen
           comparison below is what turns them into an unknown code. */
        if (PyBytes_AsStringAndSize(code, &bytes, &length) < 0) {
            return NULL;
        }
        text = bytes;
    } else {
        type_error("a type code", "str or bytes", code);
        return NULL;
    }
    smc_value_type type = 0;
    ValueTypeObject *found = NULL;
    /* The library reads up to a NUL: a code with one inside is none. */
    if ((size_t)length == strlen(text) && smc_value_type_parse(text, &type) != 0) {
        /* A code that parses but is not registered leaves found NULL as well, and so ends in the
           same ValueError as a code that does not parse. */
        found = find_type(type);
    }
    if (found == NULL) {
        PyErr_Format(PyExc_ValueError, "unknown type code %R", code);
    }
    return found;
}

/* A ValueType or a code, as the functions take them; borrowed. */
static ValueTypeObject *as_value_type(PyObject *object) {
    /* An exact comparison is enough: the class is created without the flag that permits
       subclasses, so no derived object can turn up here. */
    if (Py_TYPE(object) == (PyTypeObject *)value_type_class) {
        return (ValueTypeObject *)object;
    }
    if (PyUnicode_Check(object) || PyBytes_Check(object)) {
        return type_from_code(object);
    }
    type_error("type", "a ValueType or a type code", object);
    return NULL;
}

/* Allocates nothing: it looks up the object made at import and returns a new reference to it,
   which is what makes ValueType('flt') and ValueType.FLT identical. A ValueType as the argument is
   returned as it is. */
static PyObject *value_type_new(PyTypeObject *cls, PyObject *args, PyObject *kwargs) {
    (void)cls;
    if ((kwargs != NULL && PyDict_Size(kwargs) != 0) || PyTuple_Size(args) != 1) {
        PyErr_SetString(PyExc_TypeError, "ValueType() takes one argument, a type code");
        return NULL;
    }
    PyObject *code = PyTuple_GetItem(args, 0);
    if (code == NULL) {
        return NULL;
    }
    ValueTypeObject *found = Py_TYPE(code) == (PyTypeObject *)value_type_class
                                 ? (ValueTypeObject *)code
                                 : type_from_code(code);
    /* The lookup gives a borrowed pointer while the caller of tp_new expects to own the result.
       The X form lets NULL through when type_from_code has already set an exception. */
    Py_XINCREF((PyObject *)found);
    return (PyObject *)found;
}

/* Runs for objects that add_value_type gives up half built, hence the X forms for strings that may
   still be NULL. An instance of a heap type holds a reference to its class, so the class is read
   before the memory is freed and released last. */
static void value_type_dealloc(PyObject *self) {
    ValueTypeObject *value_type = (ValueTypeObject *)self;
    PyTypeObject *cls = Py_TYPE(self);
    Py_XDECREF(value_type->code);
    Py_XDECREF(value_type->label);
    Py_XDECREF(value_type->name);
    freefunc free_object = (freefunc)PyType_GetSlot(cls, Py_tp_free);
    free_object(self);
    Py_DECREF(cls);
}

static PyObject *value_type_repr(PyObject *self) {
    return PyUnicode_FromFormat("ValueType(%R)", ((ValueTypeObject *)self)->code);
}

static PyObject *value_type_str(PyObject *self) {
    PyObject *code = ((ValueTypeObject *)self)->code;
    Py_INCREF(code);
    return code;
}

/* Equal objects have equal types and therefore equal hashes, as dicts and sets require together
   with value_type_richcompare. */
static Py_hash_t value_type_hash(PyObject *self) {
    return (Py_hash_t)((ValueTypeObject *)self)->type;
}

/* Ordered by the library's value of the type: the fp formats, the sp
 * formats, then the others by their four-character code. */
static PyObject *value_type_richcompare(PyObject *self, PyObject *other, int op) {
    if (Py_TYPE(other) != (PyTypeObject *)value_type_class) {
        /* Python then tries the other operand and falls back to identity for == and !=. So
           ValueType.FLT == 'flt ' is False, while < between the two raises TypeError. */
        Py_RETURN_NOTIMPLEMENTED;
    }
    smc_value_type a = ((ValueTypeObject *)self)->type;
    smc_value_type b = ((ValueTypeObject *)other)->type;
    int result = 0;
    switch (op) {
    case Py_LT:
        result = a < b;
        break;
    case Py_LE:
        result = a <= b;
        break;
    case Py_EQ:
        result = a == b;
        break;
    case Py_NE:
        result = a != b;
        break;
    case Py_GT:
        result = a > b;
        break;
    case Py_GE:
        result = a >= b;
        break;
    default:
        Py_RETURN_NOTIMPLEMENTED;
    }
    return PyBool_FromLong(result);
}

static PyObject *get_code(PyObject *self, void *closure) {
    (void)closure;
    return value_type_str(self);
}

static PyObject *get_name(PyObject *self, void *closure) {
    (void)closure;
    PyObject *name = ((ValueTypeObject *)self)->name;
    Py_INCREF(name);
    return name;
}

static PyObject *get_fourcc(PyObject *self, void *closure) {
    (void)closure;
    const char *code = smc_value_type_code(((ValueTypeObject *)self)->type);
    uint32_t fourcc = 0;
    for (int i = 0; i < 4; ++i) {
        /* Shifts the earlier characters up and adds the next one below: 'flt ' goes 0x66, 0x666C,
           0x666C74, 0x666C7420. The unsigned cast keeps a character of 0x80 or more from being
           sign-extended over the others. Four characters are read without a check for a
           terminator, so the code must have that many. */
        fourcc = fourcc << 8 | (unsigned char)code[i];
    }
    return PyLong_FromUnsignedLong(fourcc);
}

static PyObject *get_size(PyObject *self, void *closure) {
    (void)closure;
    return PyLong_FromSsize_t(((ValueTypeObject *)self)->size);
}

static PyObject *order_name(smc_byte_order order) {
    /* Any order other than least significant first is reported as 'msb'. */
    return PyUnicode_FromString(order == SMC_BYTE_ORDER_LSB_FIRST ? "lsb" : "msb");
}

static PyObject *get_byte_order(PyObject *self, void *closure) {
    (void)closure;
    return order_name(((ValueTypeObject *)self)->order);
}

static PyObject *get_is_signed(PyObject *self, void *closure) {
    (void)closure;
    return PyBool_FromLong(((ValueTypeObject *)self)->is_signed);
}

static PyObject *get_min(PyObject *self, void *closure) {
    (void)closure;
    return PyFloat_FromDouble(((ValueTypeObject *)self)->lowest);
}

static PyObject *get_max(PyObject *self, void *closure) {
    (void)closure;
    return PyFloat_FromDouble(((ValueTypeObject *)self)->highest);
}

static PyObject *get_range(PyObject *self, void *closure) {
    (void)closure;
    const ValueTypeObject *value_type = (const ValueTypeObject *)self;
    return Py_BuildValue("(dd)", value_type->lowest, value_type->highest);
}

static PyObject *get_resolution(PyObject *self, void *closure) {
    (void)closure;
    const ValueTypeObject *value_type = (const ValueTypeObject *)self;
    /* Zero stands for "no single step", so Python sees None instead of a number that could be used
       in arithmetic by mistake. */
    if (value_type->resolution == 0) {
        Py_RETURN_NONE;
    }
    return PyFloat_FromDouble(value_type->resolution);
}

static PyObject *get_is_fixed(PyObject *self, void *closure) {
    (void)closure;
    return PyBool_FromLong(((ValueTypeObject *)self)->is_fixed);
}

static PyGetSetDef value_type_getset[] = {
    {"code", get_code, NULL,
     "The four-character code as the SMC writes it.\n\n>>> ValueType.FLT.code\n'flt '", NULL},
    {"name", get_name, NULL,
     "The name of the type's constant in ValueType.\n\n>>> ValueType('ui8').name\n'UI8'", NULL},
    {"fourcc", get_fourcc, NULL,
     "The code as one 32-bit number, its first character in the most significant byte, as "
     "the SMC's key information gives it.\n\n>>> hex(ValueType.FLT.fourcc)\n'0x666c7420'",
     NULL},
    {"size", get_size, NULL, "The number of bytes a value takes.\n\n>>> ValueType.IOFT.size\n8",
     NULL},
    {"byte_order", get_byte_order, NULL,
     "The order in which the SMC delivers the bytes: 'msb' (most significant first; one-byte "
     "types too) or 'lsb'.\n\n>>> ValueType.SP78.byte_order, ValueType.FLT.byte_order\n('msb', "
     "'lsb')",
     NULL},
    {"is_signed", get_is_signed, NULL,
     "Whether the type has negative values.\n\n>>> ValueType.SP78.is_signed, "
     "ValueType.FPE2.is_signed\n(True, False)",
     NULL},
    {"min", get_min, NULL, "The lowest value, exactly.\n\n>>> ValueType.SP78.min\n-128.0", NULL},
    {"max", get_max, NULL,
     "The highest value: exactly, but for ioft, whose highest value 2**47 - 2**-16 is no "
     "Python float; its max is the highest float that ioft holds, 2**47 - 2**-6. encode() "
     "takes every value from min to max without clamping.\n\n>>> ValueType.SP78.max\n"
     "127.99609375",
     NULL},
    {"range", get_range, NULL, "(min, max).\n\n>>> ValueType.FPE2.range\n(0.0, 16383.75)", NULL},
    {"resolution", get_resolution, NULL,
     "The step between neighbouring values; None for flt, whose step varies.\n\n"
     ">>> ValueType.SP78.resolution\n0.00390625",
     NULL},
    {"is_fixed", get_is_fixed, NULL,
     "Whether the type is a 16-bit fixed-point format (fpXY, spXY), which decode_many "
     "takes.\n\n>>> ValueType.SP78.is_fixed, ValueType.SI16.is_fixed\n(True, False)",
     NULL},
    {NULL, NULL, NULL, NULL, NULL},
};

/* ValueError for a four-character code that names no type: the code as its
   four characters ('sp88') where they are printable ASCII, else as eight
   hexadecimal digits (0x00001234); a number beyond 32 bits as given. */
static PyObject *unknown_fourcc(PyObject *code, long long number) {
    if (number < 0 || number > 0xFFFFFFFFLL) {
        PyErr_Format(PyExc_ValueError, "unknown type code %R", code);
        return NULL;
    }
    const uint32_t fourcc = (uint32_t)number;
    char characters[4];
    int printable = 1;
    for (int i = 0; i < 4; ++i) {
        characters[i] = (char)(fourcc >> (24 - 8 * i) & 0xFF);
        printable = printable && characters[i] >= 0x20 && characters[i] < 0x7F;
    }
    if (!printable) {
        char hex[16];
        snprintf(hex, sizeof hex, "0x%08X", (unsigned int)fourcc);
        PyErr_Format(PyExc_ValueError, "unknown type code %s", hex);
        return NULL;
    }
    PyObject *text = PyUnicode_FromStringAndSize(characters, 4);
    if (text != NULL) {
        PyErr_Format(PyExc_ValueError, "unknown type code %R", text);
        Py_DECREF(text);
    }
    return NULL;
}

static PyObject *value_type_from_fourcc(PyObject *cls, PyObject *code) {
    (void)cls;
    PyObject *index = PyNumber_Index(code);
    if (index == NULL) {
        return NULL;
    }
    int overflow = 0;
    long long number = PyLong_AsLongLongAndOverflow(index, &overflow);
    Py_DECREF(index);
    if (number == -1 && PyErr_Occurred()) {
        return NULL;
    }
    smc_value_type type = 0;
    ValueTypeObject *found = NULL;
    if (overflow == 0 && number >= 0 && number <= 0xFFFFFFFFLL &&
        smc_value_type_from_fourcc((uint32_t)number, &type) != 0) {
        found = find_type(type);
    }
    if (found == NULL) {
        return unknown_fourcc(code, overflow == 0 ? number : -1);
    }
    Py_INCREF((PyObject *)found);
    return (PyObject *)found;
}

static PyObject *value_type_reduce(PyObject *self, PyObject *unused) {
    (void)unused;
    /* Pickle and copy rebuild the object by calling ValueType(code), which finds the registered
       one, so identity survives a round trip. The format gives the pair (class, (code,)). */
    return Py_BuildValue("(O(O))", value_type_class, ((ValueTypeObject *)self)->code);
}

static PyMethodDef value_type_methods[] = {
    {"from_fourcc", value_type_from_fourcc, METH_O | METH_CLASS,
     "from_fourcc(code, /)\n--\n\n"
     "The type of a 32-bit code as the SMC's key information gives it, its first character "
     "in the most significant byte. ValueError for no type.\n\n"
     ">>> ValueType.from_fourcc(0x666C7420)\nValueType('flt ')"},
    {"__reduce__", value_type_reduce, METH_NOARGS, NULL},
    {NULL, NULL, 0, NULL},
};

static const char value_type_doc[] =
    "ValueType(code, /)\n--\n\n"
    "A numeric type of the SMC: the 16-bit fixed-point formats fpXY and spXY, ui8, ui16, "
    "ui32, si8, si16, si32, flag, flt and ioft. One object a type: each is a constant "
    "(ValueType.SP78, ValueType.FLT, ...), and ValueType(code) gives the same object, from "
    "the code as the SMC writes it or without its trailing blanks, as str or bytes. Case "
    "matters; ValueError for no type.\n\n"
    ">>> ValueType('flt') is ValueType.FLT\nTrue\n"
    ">>> ValueType.SP78\nValueType('sp78')\n"
    ">>> ValueType.SP78.size, ValueType.SP78.range, ValueType.SP78.resolution\n"
    "(2, (-128.0, 127.99609375), 0.00390625)";

static PyType_Slot value_type_slots[] = {
    {Py_tp_doc, (void *)value_type_doc},
    {Py_tp_new, (void *)value_type_new},
    {Py_tp_dealloc, (void *)value_type_dealloc},
    {Py_tp_repr, (void *)value_type_repr},
    {Py_tp_str, (void *)value_type_str},
    {Py_tp_hash, (void *)value_type_hash},
    {Py_tp_richcompare, (void *)value_type_richcompare},
    {Py_tp_getset, value_type_getset},
    {Py_tp_methods, value_type_methods},
    {0, NULL},
};

/* Py_TPFLAGS_DEFAULT leaves out Py_TPFLAGS_BASETYPE, so Python code cannot subclass ValueType. The
   exact type comparisons and the one-object-per-type rule depend on that. */
static PyType_Spec value_type_spec = {
    "smc_format.ValueType", sizeof(ValueTypeObject), 0, Py_TPFLAGS_DEFAULT, value_type_slots,
};

/* Fills in what the library says of `type`. */
static int describe_type(ValueTypeObject *value_type, smc_value_type type) {
    const char *code = smc_value_type_code(type);
    const size_t size = smc_value_type_size(type);
    if (code == NULL || size == 0 ||
        smc_value_type_range(type, &value_type->lowest, &value_type->highest) == 0) {
        PyErr_Format(PyExc_SystemError, "the library does not describe type %s",
                     code != NULL ? code : "?");
        return -1;
    }
    value_type->type = type;
    value_type->size = (Py_ssize_t)size;
    value_type->order = smc_value_type_byte_order(type);
    value_type->is_fixed = smc_fixed_format_parse(code, &value_type->format);
    value_type->is_signed = smc_value_type_is_signed(type);
    value_type->resolution = smc_value_type_resolution(type);
    value_type->many_as_float =
        smc_value_decode_many_float(type, SMC_BYTE_ORDER_OF_TYPE, NULL, 0, NULL);

    size_t length = strlen(code);
    while (length > 0 && code[length - 1] == ' ') {
        --length;
    }
    char name[SMC_VALUE_MAX_SIZE + 1] = {0};
    for (size_t i = 0; i < length && i < sizeof name - 1; ++i) {
        const char c = code[i];
        name[i] = (char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    value_type->code = PyUnicode_FromString(code);
    value_type->label = PyUnicode_FromStringAndSize(code, (Py_ssize_t)length);
    value_type->name = PyUnicode_FromString(name);
    if (value_type->code == NULL || value_type->label == NULL || value_type->name == NULL) {
        return -1;
    }
    return 0;
}

static int add_value_type(smc_value_type type) {
    /* Checked before the append at the end, which would otherwise write past value_types. */
    if (value_type_count == SMC_VALUE_TYPE_COUNT) {
        PyErr_SetString(PyExc_SystemError, "more value types than the module has room for");
        return -1;
    }
    /* The allocator is fetched through PyType_GetSlot since the stable ABI hides the type's
       fields. It returns zeroed memory, so the string pointers are NULL until describe_type sets
       them. Calling the class itself would not do: value_type_new only looks up existing objects. */
    allocfunc allocate = (allocfunc)PyType_GetSlot((PyTypeObject *)value_type_class, Py_tp_alloc);
    ValueTypeObject *value_type = (ValueTypeObject *)allocate((PyTypeObject *)value_type_class, 0);
    if (value_type == NULL) {
        return -1;
    }
    /* Setting the attribute is what creates ValueType.SP78 and the other constants. The class
       takes its own reference there; the one from the allocation passes to value_types below. */
    if (describe_type(value_type, type) < 0 ||
        PyObject_SetAttr(value_type_class, value_type->name, (PyObject *)value_type) < 0) {
        Py_DECREF(value_type);
        return -1;
    }
    /* Registered only after everything else succeeded, so find_type cannot return a partly
       described object. */
    value_types[value_type_count++] = value_type;
    return 0;
}

/* Every type of the library, in the library's order. */
static int add_value_types(void) {
    for (size_t i = 0; i < SMC_VALUE_TYPE_COUNT; ++i) {
        if (add_value_type(smc_value_type_at(i)) < 0) {
            return -1;
        }
    }
    return 0;
}

/* ------------------------------------------------------------------------
 * Arguments.
 */

/* Fills slots[0..count) from the positional arguments and the keywords
 * names[positional_only..count); slots that nothing gives stay NULL. The
 * first `required` must be given. */
static int parse_arguments(const char *function, PyObject *const *args, Py_ssize_t nargs,
                           PyObject *kwnames, const char *const *names, Py_ssize_t required,
                           Py_ssize_t positional_only, Py_ssize_t count, PyObject **slots) {
    /* Comes first because the copy below relies on it: slots has room for just count entries. */
    if (nargs > count) {
        PyErr_Format(PyExc_TypeError, "%s() takes at most %zd arguments (%zd given)", function,
                     count, nargs);
        return -1;
    }
    for (Py_ssize_t i = 0; i < nargs; ++i) {
        /* The slots borrow the caller's references, which last for the duration of the call. */
        slots[i] = args[i];
    }
    /* Under the fast calling convention kwnames holds the keyword names, and their values follow
       the positional arguments in args. Keyword k therefore has its value at args[nargs + k].
       kwnames is NULL when the call has no keywords. */
    const Py_ssize_t keywords = kwnames != NULL ? PyTuple_Size(kwnames) : 0;
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject *keyword = PyTuple_GetItem(kwnames, k);
        /* The search starts behind the positional-only names, so decode(type=...) is reported as
           an unexpected keyword although "type" is in names. */
        Py_ssize_t slot = positional_only;
        while (slot < count && PyUnicode_CompareWithASCIIString(keyword, names[slot]) != 0) {
            ++slot;
        }
        if (slot == count) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument %R", function,
                         keyword);
            return -1;
        }
        /* The slot was already filled by position or by an earlier keyword, as in encode(t, v,
           'lsb', order='msb'). */
        if (slots[slot] != NULL) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", function,
                         names[slot]);
            return -1;
        }
        slots[slot] = args[nargs + k];
    }
    /* names also covers the positional-only arguments so that this message can name them. */
    for (Py_ssize_t i = 0; i < required; ++i) {
        if (slots[i] == NULL) {
            PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s'", function,
                         names[i]);
            return -1;
        }
    }
    return 0;
}

static int parse_order(PyObject *object, smc_byte_order *order) {
    /* NULL is an argument that was not given; it means the same as an explicit None. */
    if (object == NULL || object == Py_None) {
        *order = SMC_BYTE_ORDER_OF_TYPE;
        return 0;
    }
    if (PyUnicode_Check(object)) {
        if (PyUnicode_CompareWithASCIIString(object, "msb") == 0) {
            *order = SMC_BYTE_ORDER_MSB_FIRST;
            return 0;
        }
        if (PyUnicode_CompareWithASCIIString(object, "lsb") == 0) {
            *order = SMC_BYTE_ORDER_LSB_FIRST;
            return 0;
        }
    }
    /* Reached by a str other than the two words, where case matters ('MSB' is refused), and by
       objects of other types, which get ValueError too. */
    PyErr_Format(PyExc_ValueError, "order must be 'msb', 'lsb' or None, not %R", object);
    return -1;
}

/* The bytes of `data`, any buffer of single bytes: in place where they are
 * contiguous, else gathered into `gathered` (room for the largest value;
 * a longer buffer is the wrong size for every type, and gives no bytes,
 * which the library refuses as such). *view is filled in (and must be
 * released) unless data is bytes. */
static int get_bytes(PyObject *data, Py_buffer *view, int *has_view,
                     uint8_t gathered[SMC_VALUE_MAX_SIZE], const uint8_t **bytes,
                     Py_ssize_t *size) {
    if (PyBytes_Check(data)) {
        char *text = NULL;
        if (PyBytes_AsStringAndSize(data, &text, size) < 0) {
            return -1;
        }
        *bytes = (const uint8_t *)text;
        return 0;
    }
    if (PyObject_GetBuffer(data, view, PyBUF_RECORDS_RO) < 0) {
        return -1;
    }
    *has_view = 1;
    if (view->itemsize != 1) {
        PyErr_Format(PyExc_TypeError,
                     "data must be bytes as the SMC delivers them, not a buffer of format '%s' "
                     "(decode_many() takes raw 16-bit values)",
                     view->format != NULL ? view->format : "?");
        return -1;
    }
    *size = view->len;
    if (PyBuffer_IsContiguous(view, 'C')) {
        *bytes = (const uint8_t *)view->buf;
    } else if (view->len <= SMC_VALUE_MAX_SIZE) {
        if (PyBuffer_ToContiguous(gathered, view, view->len, 'C') < 0) {
            return -1;
        }
        *bytes = gathered;
    }
    return 0;
}

/* ------------------------------------------------------------------------
 * The functions.
 */

static PyObject *decode(PyObject *module, PyObject *const *args, Py_ssize_t nargs,
                        PyObject *kwnames) {
    (void)module;
    static const char *const names[] = {"type", "data", "order"};
    PyObject *slots[3] = {NULL, NULL, NULL};
    if (nargs == 2 && kwnames == NULL) {
        slots[0] = args[0];
        slots[1] = args[1];
    } else if (parse_arguments("decode", args, nargs, kwnames, names, 2, 2, 3, slots) < 0) {
        return NULL;
    }
    const ValueTypeObject *value_type = as_value_type(slots[0]);
    smc_byte_order order = SMC_BYTE_ORDER_OF_TYPE;
    if (value_type == NULL || parse_order(slots[2], &order) < 0) {
        return NULL;
    }
    Py_buffer view;
    int has_view = 0;
    uint8_t gathered[SMC_VALUE_MAX_SIZE];
    const uint8_t *bytes = NULL;
    Py_ssize_t size = 0;
    double value = 0;
    smc_decode_result result = SMC_DECODE_BAD_SIZE;
    if (get_bytes(slots[1], &view, &has_view, gathered, &bytes, &size) == 0) {
        result = smc_value_decode_ordered(value_type->type, order, bytes, (size_t)size, &value);
    }
    if (has_view) {
        PyBuffer_Release(&view);
    }
    if (PyErr_Occurred()) {
        return NULL;
    }
    switch (result) {
    case SMC_DECODE_OK:
        return PyFloat_FromDouble(value);
    case SMC_DECODE_BAD_SIZE:
        PyErr_Format(PyExc_ValueError, "%U takes %zd byte%s, got %zd", value_type->label,
                     value_type->size, value_type->size == 1 ? "" : "s", size);
        return NULL;
    default:
        PyErr_SetString(PyExc_SystemError, "the library refused a known type and order");
    }
    return NULL;
}

/* ------------------------------------------------------------------------
 * Values to encode: a float as its double; an exact number (an int, a
 * Decimal, a Fraction) as decimal text that the library rounds once.
 */

/* Digits after the point to which a fraction is written before its sticky
 * digit. Enough, so that the text rounds as the fraction does in every
 * type: every boundary of a rounding (a value of a type, where the result
 * turns exact; a midpoint of two neighbours, where ties and the ends'
 * clamping are decided) is a multiple of 2^-150. The fixed-point formats
 * and ioft step by 2^-16 at the finest, midpoints 2^-17; flt's finest step
 * is its least subnormal, 2^(FLT_MIN_EXP - FLT_MANT_DIG) = 2^-149, and its
 * midpoints 2^-150. A multiple of 2^-150 = 5^150 * 10^-150 is one of
 * 10^-150. Now with N = 150, let |p/q| * 10^N = t + r/q, 0 < r < q: the
 * fraction lies strictly between t * 10^-N and (t + 1) * 10^-N, neighbouring
 * multiples of 10^-N, and so does the text, t followed by the digit 1 at
 * position N + 1. No multiple of 10^-N, so no boundary, lies between the
 * two or at either, and both round to the same value with the same result.
 * (Where r is 0, t * 10^-N is the fraction itself.) */
enum { FRACTION_DIGITS = FLT_MANT_DIG - FLT_MIN_EXP + 1 };

typedef struct {
    int is_text; /* text[0..length) to round, else number */
    double number;
    const char *text;
    Py_ssize_t length;
    PyObject *owner;       /* holds text, where it is a Python object */
    char digits[32];       /* holds text, for an integer of 64 bits */
    const char *beyond;    /* an exact number beyond every double, for messages */
    PyObject *exact_value; /* an int's value as an exact int, for messages */
} encodable;

static void release_encodable(encodable *value) {
    Py_CLEAR(value->owner);
    Py_CLEAR(value->exact_value);
}

/* An int of the same value as `integer`, an int or an instance of a
 * subclass, got without calling a method that the subclass may override:
 * through int's own unary plus. New reference. */
static PyObject *exact_int(PyObject *integer) {
    if (PyLong_CheckExact(integer)) {
        Py_INCREF(integer);
        return integer;
    }
#if defined(Py_LIMITED_API) || PY_VERSION_HEX >= 0x030A0000
    unaryfunc positive = (unaryfunc)PyType_GetSlot(&PyLong_Type, Py_nb_positive);
#else
    unaryfunc positive = PyLong_Type.tp_as_number->nb_positive;
#endif
    PyObject *exact = positive != NULL ? positive(integer) : NULL;
    if (exact != NULL && !PyLong_CheckExact(exact)) {
        Py_DECREF(exact);
        PyErr_SetString(PyExc_SystemError, "int's unary plus gave no int");
        return NULL;
    }
    return exact;
}

/* A number beyond every double, of the given sign, as text: beyond every
 * type's range (the library gives each range in doubles), as the number
 * is, so that the library clamps both to the same end. `shown` names the
 * number in messages, where its digits would be too many. */
static void set_beyond_doubles(encodable *value, int negative, const char *shown) {
    static const char *const beyond[] = {"1e999", "-1e999"};
    value->is_text = 1;
    value->beyond = shown;
    value->text = beyond[negative != 0];
    value->length = (Py_ssize_t)strlen(value->text);
}

/* Takes the text of the Python str `text` (a new reference). */
static int set_text_object(encodable *value, PyObject *text) {
    if (text == NULL) {
        return -1;
    }
    value->owner = text;
    value->text = PyUnicode_AsUTF8AndSize(text, &value->length);
    value->is_text = value->text != NULL;
    return value->text != NULL ? 0 : -1;
}

static int integer_as_text(PyObject *integer, encodable *value) {
    value->exact_value = exact_int(integer);
    if (value->exact_value == NULL) {
        return -1;
    }
    int overflow = 0;
    const long long small = PyLong_AsLongLongAndOverflow(value->exact_value, &overflow);
    if (small == -1 && PyErr_Occurred()) {
        return -1;
    }
    if (overflow == 0) {
        snprintf(value->digits, sizeof value->digits, "%lld", small);
        value->is_text = 1;
        value->text = value->digits;
        value->length = (Py_ssize_t)strlen(value->digits);
        return 0;
    }
    if (PyLong_AsDouble(value->exact_value) == -1.0 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) {
            return -1;
        }
        PyErr_Clear();
        set_beyond_doubles(value, overflow < 0, "an integer beyond every float");
        return 0;
    }
    /* Within the doubles: at most 309 digits, which str() always writes. */
    return set_text_object(value, PyObject_Str(value->exact_value));
}

/* The class `name` of the module `module_name` where that module is loaded,
 * as it is wherever a value of the class exists; NULL, with no error, where
 * it is not. New reference. */
static PyObject *loaded_class(PyObject *module_name, const char *name) {
    PyObject *module = PyImport_GetModule(module_name);
    PyObject *found = module != NULL ? PyObject_GetAttrString(module, name) : NULL;
    Py_XDECREF(module);
    if (found != NULL && !PyType_Check(found)) {
        Py_CLEAR(found);
    }
    PyErr_Clear();
    return found;
}

/* A Decimal's own text (Decimal.__str__, not a subclass's), which the
 * library reads as it is: digits, an exponent, Infinity. A NaN, quiet or
 * signalling, with or without a payload, is NaN. */
static int decimal_as_text(PyObject *decimal_class, PyObject *decimal, encodable *value) {
    if (set_text_object(value, PyObject_CallMethod(decimal_class, "__str__", "O", decimal)) < 0) {
        return -1;
    }
    if (memchr(value->text, 'N', (size_t)value->length) != NULL) {
        value->text = "nan";
        value->length = 3;
    }
    return 0;
}

/* A Fraction's value (by Fraction.as_integer_ratio, not a subclass's) as
 * decimal text: exact where FRACTION_DIGITS digits after the point hold it,
 * else those digits and a sticky 1. Returns 1, with nothing set, where the
 * ratio is no int over a positive int: the value takes the float path. */
static int fraction_as_text(PyObject *fraction_class, PyObject *fraction, encodable *value) {
    PyObject *ratio = PyObject_CallMethod(fraction_class, "as_integer_ratio", "O", fraction);
    if (ratio == NULL) {
        return -1;
    }
    int done = -1;
    PyObject *numerator = NULL;
    PyObject *denominator = NULL;
    PyObject *quotient = NULL;
    PyObject *magnitude = NULL;
    PyObject *scaled = NULL;
    PyObject *parts = NULL;
    if (!PyTuple_Check(ratio) || PyTuple_Size(ratio) != 2 ||
        !PyLong_Check(PyTuple_GetItem(ratio, 0)) || !PyLong_Check(PyTuple_GetItem(ratio, 1))) {
        done = 1;
        goto finish;
    }
    numerator = exact_int(PyTuple_GetItem(ratio, 0));
    denominator = numerator != NULL ? exact_int(PyTuple_GetItem(ratio, 1)) : NULL;
    if (denominator == NULL) {
        goto finish;
    }
    const int positive = PyObject_RichCompareBool(denominator, int_zero, Py_GT);
    const int negative = PyObject_RichCompareBool(numerator, int_zero, Py_LT);
    if (positive <= 0 || negative < 0) {
        done = positive == 0 ? 1 : -1;
        goto finish;
    }
    /* Beyond every double where int's true division overflows. */
    quotient = PyNumber_TrueDivide(numerator, denominator);
    if (quotient == NULL) {
        if (PyErr_ExceptionMatches(PyExc_OverflowError)) {
            PyErr_Clear();
            set_beyond_doubles(value, negative, "a fraction beyond every float");
            done = 0;
        }
        goto finish;
    }
    magnitude = PyNumber_Absolute(numerator);
    scaled = magnitude != NULL ? PyNumber_Multiply(magnitude, fraction_digits_scale) : NULL;
    parts = scaled != NULL ? PyNumber_Divmod(scaled, denominator) : NULL;
    if (parts == NULL) {
        goto finish;
    }
    const int sticky = PyObject_IsTrue(PyTuple_GetItem(parts, 1));
    if (sticky < 0) {
        goto finish;
    }
    /* The whole part has at most 309 + FRACTION_DIGITS digits, which str()
     * always writes. */
    done = set_text_object(value,
                           PyUnicode_FromFormat("%s%S%se-%d", negative != 0 ? "-" : "",
                                                PyTuple_GetItem(parts, 0), sticky != 0 ? "1" : "",
                                                FRACTION_DIGITS + sticky));
finish:
    Py_XDECREF(parts);
    Py_XDECREF(scaled);
    Py_XDECREF(magnitude);
    Py_XDECREF(quotient);
    Py_XDECREF(denominator);
    Py_XDECREF(numerator);
    Py_DECREF(ratio);
    return done;
}

/* What encode rounds of `value`: a float's double; an int's, a Decimal's or
 * a Fraction's exact value as text; for anything else, what float() makes
 * of it. */
static int as_encodable(PyObject *value, encodable *out) {
    if (PyFloat_Check(value)) {
        out->number = PyFloat_AsDouble(value);
        return 0;
    }
    if (PyLong_Check(value)) {
        return integer_as_text(value, out);
    }
    int done = 1;
    PyObject *decimal_class = loaded_class(decimal_module_name, "Decimal");
    if (decimal_class != NULL && PyObject_TypeCheck(value, (PyTypeObject *)decimal_class)) {
        done = decimal_as_text(decimal_class, value, out);
    }
    Py_XDECREF(decimal_class);
    if (done == 1) {
        PyObject *fraction_class = loaded_class(fractions_module_name, "Fraction");
        if (fraction_class != NULL && PyObject_TypeCheck(value, (PyTypeObject *)fraction_class)) {
            done = fraction_as_text(fraction_class, value, out);
        }
        Py_XDECREF(fraction_class);
    }
    if (done != 1) {
        return done;
    }
    out->number = PyFloat_AsDouble(value);
    return out->number == -1.0 && PyErr_Occurred() ? -1 : 0;
}

/* OverflowError for `value` outside the range of `value_type`. */
static void out_of_range(PyObject *value, const encodable *rounded,
                         const ValueTypeObject *value_type) {
    PyObject *lowest = PyFloat_FromDouble(value_type->lowest);
    PyObject *highest = PyFloat_FromDouble(value_type->highest);
    PyObject *shown =
        rounded->beyond != NULL
            ? PyUnicode_FromString(rounded->beyond)
            : PyObject_Repr(rounded->exact_value != NULL ? rounded->exact_value : value);
    /* A Fraction whose terms have more digits than str() writes. */
    if (shown == NULL && PyErr_ExceptionMatches(PyExc_ValueError)) {
        PyErr_Clear();
        shown = PyUnicode_FromString("a fraction of more digits than str() writes");
    }
    if (lowest != NULL && highest != NULL && shown != NULL) {
        PyErr_Format(PyExc_OverflowError,
                     "%U is outside the range of %U, %R to %R (clamp=True stores the nearest "
                     "end)",
                     shown, value_type->label, lowest, highest);
    }
    Py_XDECREF(shown);
    Py_XDECREF(lowest);
    Py_XDECREF(highest);
}

static PyObject *encode(PyObject *module, PyObject *const *args, Py_ssize_t nargs,
                        PyObject *kwnames) {
    (void)module;
    static const char *const names[] = {"type", "value", "order", "clamp"};
    PyObject *slots[4] = {NULL, NULL, NULL, NULL};
    if (nargs == 2 && kwnames == NULL) {
        slots[0] = args[0];
        slots[1] = args[1];
    } else if (parse_arguments("encode", args, nargs, kwnames, names, 2, 2, 4, slots) < 0) {
        return NULL;
    }
    const ValueTypeObject *value_type = as_value_type(slots[0]);
    smc_byte_order order = SMC_BYTE_ORDER_OF_TYPE;
    if (value_type == NULL || parse_order(slots[2], &order) < 0) {
        return NULL;
    }
    int clamp = 0;
    if (slots[3] != NULL && (clamp = PyObject_IsTrue(slots[3])) < 0) {
        return NULL;
    }
    encodable value = {0};
    if (as_encodable(slots[1], &value) < 0) {
        release_encodable(&value);
        return NULL;
    }
    uint8_t bytes[SMC_VALUE_MAX_SIZE];
    const size_t size = (size_t)value_type->size;
    const smc_encode_result result =
        value.is_text
            ? smc_value_encode_decimal(value_type->type, order, value.text, (size_t)value.length,
                                       bytes, size)
            : smc_value_encode_ordered(value_type->type, order, value.number, bytes, size);
    PyObject *encoded = NULL;
    switch (result) {
    case SMC_ENCODE_CLAMPED:
        if (clamp == 0) {
            out_of_range(slots[1], &value, value_type);
            break;
        }
        encoded = PyBytes_FromStringAndSize((const char *)bytes, value_type->size);
        break;
    case SMC_ENCODE_EXACT:
    case SMC_ENCODE_ROUNDED:
        encoded = PyBytes_FromStringAndSize((const char *)bytes, value_type->size);
        break;
    case SMC_ENCODE_NOT_A_NUMBER:
        PyErr_Format(PyExc_ValueError, "NaN has no %U value", value_type->label);
        break;
    case SMC_ENCODE_BAD_TEXT:
        PyErr_Format(PyExc_SystemError, "the library refused the decimal %s", value.text);
        break;
    default:
        PyErr_SetString(PyExc_SystemError, "the library refused a known type and order");
    }
    release_encodable(&value);
    return encoded;
}

/* The name of a raw value's unsigned integer, and its struct format. */
static const char *raw_integer_name(Py_ssize_t size) {
    return size == 1 ? "uint8" : size == 2 ? "uint16" : size == 4 ? "uint32" : "uint64";
}

/* How decode_many reads `data`: as bytes (format 'B'), each value's bytes
 * in `order`; or as raw unsigned integers of the type's size, in the byte
 * order their format gives (the machine's, '<' or '>'). Returns -1 with
 * TypeError for another format, ValueError for an order given to integers. */
static int bytes_order_of(const Py_buffer *view, const ValueTypeObject *value_type,
                          PyObject *order_given, smc_byte_order *order) {
    const char *format = view->format != NULL ? view->format : "B";
    char prefix = '@';
    if (format[0] != '\0' && strchr("@=<>!", format[0]) != NULL) {
        prefix = *format++;
    }
    if (view->itemsize == 1 &&
        (strcmp(format, "B") == 0 || strcmp(format, "b") == 0 || strcmp(format, "c") == 0)) {
        return parse_order(order_given, order);
    }
    /* 'L' is 4 or 8 bytes, 'Q' and 'I' may be too: the item's size decides. */
    if (view->itemsize == value_type->size && value_type->size > 1 && format[1] == '\0' &&
        strchr("HILQ", format[0]) != NULL) {
        if (order_given != NULL && order_given != Py_None) {
            PyErr_Format(PyExc_ValueError,
                         "order is for bytes: raw %s values (format '%s') are read in their own "
                         "byte order",
                         raw_integer_name(value_type->size), view->format);
            return -1;
        }
        const int little = prefix == '<' || ((prefix == '@' || prefix == '=') && PY_LITTLE_ENDIAN);
        *order = little ? SMC_BYTE_ORDER_LSB_FIRST : SMC_BYTE_ORDER_MSB_FIRST;
        return 0;
    }
    if (value_type->size == 1) {
        PyErr_Format(PyExc_TypeError,
                     "decode_many() takes bytes as the SMC delivers them (format 'B'), not a "
                     "buffer of format '%s'",
                     view->format != NULL ? view->format : "B");
    } else {
        PyErr_Format(PyExc_TypeError,
                     "decode_many() takes bytes as the SMC delivers them (format 'B') or raw %s "
                     "values (format '%c'), not a buffer of format '%s'",
                     raw_integer_name(value_type->size),
                     value_type->size == 2   ? 'H'
                     : value_type->size == 4 ? 'I'
                                             : 'Q',
                     view->format != NULL ? view->format : "B");
    }
    return -1;
}

/* `out`'s buffer, checked to take `count` values of `value_type`. Returns
 * out (a new reference), NULL with an error set. */
static PyObject *out_buffer(PyObject *out, const ValueTypeObject *value_type, Py_ssize_t count,
                            Py_buffer *target) {
    const char typecode = value_type->many_as_float ? 'f' : 'd';
    const Py_ssize_t itemsize = value_type->many_as_float ? 4 : 8;
    if (PyObject_GetBuffer(out, target, PyBUF_RECORDS) < 0) {
        if (PyErr_ExceptionMatches(PyExc_BufferError) || PyErr_ExceptionMatches(PyExc_TypeError)) {
            PyErr_Clear();
            char expected[64];
            snprintf(expected, sizeof expected, "a writable buffer of format '%c'", typecode);
            type_error("out", expected, out);
        }
        return NULL;
    }
    const char *format = target->format != NULL ? target->format : "B";
    if ((format[0] == '@' || format[0] == '=' || format[0] == (PY_LITTLE_ENDIAN ? '<' : '>')) &&
        format[1] != '\0') {
        ++format;
    }
    if (target->itemsize != itemsize || format[0] != typecode || format[1] != '\0') {
        PyErr_Format(PyExc_TypeError,
                     "out must be a buffer of format '%c' for %U (array('%c'), numpy.%s), not "
                     "'%s'",
                     typecode, value_type->label, typecode,
                     value_type->many_as_float ? "float32" : "float64",
                     target->format != NULL ? target->format : "B");
    } else if (!PyBuffer_IsContiguous(target, 'C')) {
        PyErr_SetString(PyExc_ValueError, "out must be contiguous");
    } else if (target->len / itemsize < count) {
        const Py_ssize_t room = target->len / itemsize;
        PyErr_Format(PyExc_ValueError, "out has room for %zd value%s, too few for the %zd in data",
                     room, room == 1 ? "" : "s", count);
    } else {
        Py_INCREF(out);
        return out;
    }
    PyBuffer_Release(target);
    return NULL;
}

/* Decodes `count` values from `bytes` (contiguous) into `values`. */
static void decode_run(const ValueTypeObject *value_type, smc_byte_order order,
                       const uint8_t *bytes, Py_ssize_t count, void *values) {
    if (value_type->many_as_float) {
        smc_value_decode_many_float(value_type->type, order, bytes, (size_t)count, (float *)values);
    } else {
        smc_value_decode_many_double(value_type->type, order, bytes, (size_t)count,
                                     (double *)values);
    }
}

/* The bytes of values [first, first + count) of `view`, one after another:
 * in place where the buffer is contiguous, else gathered into `run`. */
static const uint8_t *bytes_of_values(const Py_buffer *view, int contiguous, Py_ssize_t size,
                                      Py_ssize_t first, Py_ssize_t count, uint8_t *run) {
    const char *base = (const char *)view->buf;
    if (contiguous) {
        return (const uint8_t *)base + first * size;
    }
    const Py_ssize_t stride = view->strides[0];
    for (Py_ssize_t i = 0; i < count; ++i) {
        for (Py_ssize_t b = 0; b < size; ++b) {
            run[i * size + b] = view->itemsize == 1
                                    ? (uint8_t)base[((first + i) * size + b) * stride]
                                    : (uint8_t)base[(first + i) * stride + b];
        }
    }
    return run;
}

/* Decodes the `count` values of `view` into `values`, letting other threads
 * run meanwhile for a long run: in one call where the buffer is contiguous,
 * else gathered a chunk at a time. */
static void decode_values(const ValueTypeObject *value_type, smc_byte_order order,
                          const Py_buffer *view, int contiguous, Py_ssize_t count, void *values) {
    const Py_ssize_t itemsize = value_type->many_as_float ? 4 : 8;
    PyThreadState *thread = count >= RELEASE_GIL_VALUES ? PyEval_SaveThread() : NULL;
    uint8_t run[CHUNK_VALUES * SMC_VALUE_MAX_SIZE];
    const Py_ssize_t step = contiguous ? (count > 0 ? count : 1) : CHUNK_VALUES;
    for (Py_ssize_t done = 0; done < count; done += step) {
        const Py_ssize_t chunk = count - done < step ? count - done : step;
        decode_run(value_type, order,
                   bytes_of_values(view, contiguous, value_type->size, done, chunk, run), chunk,
                   (char *)values + done * itemsize);
    }
    if (thread != NULL) {
        PyEval_RestoreThread(thread);
    }
}

/* Whether [a, a + a_length) and [b, b + b_length) share a byte. */
static int overlap(const char *a, Py_ssize_t a_length, const char *b, Py_ssize_t b_length) {
    return a_length > 0 && b_length > 0 && a < b + b_length && b < a + a_length;
}

/* The memory `view` reads from, its lowest byte and its length. */
static void extent_of(const Py_buffer *view, int contiguous, Py_ssize_t items, const char **start,
                      Py_ssize_t *length) {
    *start = (const char *)view->buf;
    *length = view->len;
    if (!contiguous && items > 0) {
        const Py_ssize_t span = (items - 1) * view->strides[0];
        *start += span < 0 ? span : 0;
        *length = (span < 0 ? -span : span) + view->itemsize;
    }
}

static PyObject *decode_into_out(const ValueTypeObject *value_type, smc_byte_order order,
                                 const Py_buffer *view, int contiguous, Py_ssize_t count,
                                 PyObject *out) {
    Py_buffer target;
    PyObject *result = out_buffer(out, value_type, count, &target);
    if (result == NULL) {
        return NULL;
    }
    const char *data_start = NULL;
    Py_ssize_t data_length = 0;
    extent_of(view, contiguous, view->len / view->itemsize, &data_start, &data_length);
    const Py_ssize_t itemsize = value_type->many_as_float ? 4 : 8;
    if (count > 0 && overlap(data_start, data_length, (const char *)target.buf, count * itemsize)) {
        PyErr_SetString(PyExc_ValueError, "out overlaps data: the values need memory of their own");
        PyBuffer_Release(&target);
        Py_DECREF(result);
        return NULL;
    }
    decode_values(value_type, order, view, contiguous, count, target.buf);
    PyBuffer_Release(&target);
    return result;
}

/* A new array('f') or array('d') of the values. */
static PyObject *decode_into_new_array(const ValueTypeObject *value_type, smc_byte_order order,
                                       const Py_buffer *view, int contiguous, Py_ssize_t count) {
    PyObject *result = PySequence_Repeat(
        value_type->many_as_float ? float_array_template : double_array_template, count);
    Py_buffer target;
    if (result == NULL || PyObject_GetBuffer(result, &target, PyBUF_WRITABLE) < 0) {
        Py_XDECREF(result);
        return NULL;
    }
    decode_values(value_type, order, view, contiguous, count, target.buf);
    PyBuffer_Release(&target);
    return result;
}

static PyObject *decode_many(PyObject *module, PyObject *const *args, Py_ssize_t nargs,
                             PyObject *kwnames) {
    (void)module;
    static const char *const names[] = {"type", "data", "order", "out"};
    PyObject *slots[4] = {NULL, NULL, NULL, NULL};
    if (nargs == 2 && kwnames == NULL) {
        slots[0] = args[0];
        slots[1] = args[1];
    } else if (nargs < 2 && kwnames == NULL) {
        PyErr_Format(PyExc_TypeError, "decode_many() takes 2 arguments (%zd given)", nargs);
        return NULL;
    } else if (parse_arguments("decode_many", args, nargs, kwnames, names, 2, 2, 4, slots) < 0) {
        return NULL;
    }
    const ValueTypeObject *value_type = as_value_type(slots[0]);
    if (value_type == NULL) {
        return NULL;
    }
    Py_buffer view;
    if (PyObject_GetBuffer(slots[1], &view, PyBUF_RECORDS_RO) < 0) {
        return NULL;
    }
    PyObject *result = NULL;
    smc_byte_order order = SMC_BYTE_ORDER_OF_TYPE;
    const int contiguous = PyBuffer_IsContiguous(&view, 'C');
    if (bytes_order_of(&view, value_type, slots[2], &order) < 0) {
        goto done;
    }
    if (!contiguous && view.ndim != 1) {
        PyErr_Format(PyExc_ValueError,
                     "decode_many() takes a contiguous buffer or one of one dimension, not a "
                     "non-contiguous one of %d (copy it first, as numpy.ascontiguousarray "
                     "does)",
                     view.ndim);
        goto done;
    }
    const Py_ssize_t size = value_type->size;
    const Py_ssize_t items = view.len / view.itemsize;
    if (view.itemsize == 1 && items % size != 0) {
        if (size == 2) {
            PyErr_Format(PyExc_ValueError, "an odd number of bytes, %zd: each raw value takes two",
                         items);
        } else {
            PyErr_Format(PyExc_ValueError,
                         "%zd bytes are no whole number of values: each %U value takes %zd", items,
                         value_type->label, size);
        }
        goto done;
    }
    const Py_ssize_t count = view.itemsize == 1 ? items / size : items;
    if (slots[3] != NULL && slots[3] != Py_None) {
        result = decode_into_out(value_type, order, &view, contiguous, count, slots[3]);
    } else {
        result = decode_into_new_array(value_type, order, &view, contiguous, count);
    }
done:
    PyBuffer_Release(&view);
    return result;
}

/* A raw value of 16 bits from a Python integer. */
static int as_raw16(PyObject *object, uint16_t *raw) {
    /* As in from_fourcc, __index__ is what counts: NumPy integers pass and floats raise TypeError. */
    PyObject *index = PyNumber_Index(object);
    if (index == NULL) {
        return -1;
    }
    int overflow = 0;
    const long number = PyLong_AsLongAndOverflow(index, &overflow);
    Py_DECREF(index);
    if (number == -1 && PyErr_Occurred()) {
        return -1;
    }
    /* Out-of-range numbers are refused and not wrapped, so -1 raises OverflowError instead of
       being read as 0xFFFF. */
    if (overflow != 0 || number < 0 || number > 0xFFFF) {
        PyErr_Format(PyExc_OverflowError, "raw value %R is not 16 bits (0 to 65535)", object);
        return -1;
    }
    *raw = (uint16_t)number;
    return 0;
}

static PyObject *sp78_to_celsius(PyObject *module, PyObject *raw) {
    (void)module;
    uint16_t bits = 0;
    if (as_raw16(raw, &bits) < 0) {
        return NULL;
    }
    /* The low eight bits are the fraction: 0x1E80 is 7808, and 7808 / 256 = 30.5. 0xFF80 is -128
       as a signed number, giving -0.5. */
    return PyFloat_FromDouble(smc_sp78_to_celsius(bits));
}

static PyObject *fpe2_to_rpm(PyObject *module, PyObject *raw) {
    (void)module;
    uint16_t bits = 0;
    if (as_raw16(raw, &bits) < 0) {
        return NULL;
    }
    /* Unsigned, with two fraction bits: 0x1F40 is 8000, and 8000 / 4 = 2000. */
    return PyFloat_FromDouble(smc_fpe2_to_rpm(bits));
}

static PyMethodDef module_methods[] = {
    {"decode", (PyCFunction)(void (*)(void))decode, METH_FASTCALL | METH_KEYWORDS,
     "decode(type, data, /, order=None)\n--\n\n"
     "The value of `type` (a ValueType or its code) in `data`, the bytes as the SMC delivers "
     "them (bytes or any buffer of bytes), exactly: a float. order: 'msb' (most "
     "significant byte first), 'lsb', or None for the type's own. ValueError for a wrong size "
     "or an unknown type. A flt NaN or infinity decodes to itself; ioft values of magnitude "
     "2**37 or more give the nearest float.\n\n"
     ">>> decode(ValueType.SP78, b'\\x1e\\x80')\n30.5\n"
     ">>> decode('flt ', bytes.fromhex('0000f041'))\n30.0\n"
     ">>> decode('ui16', b'\\x34\\x12', order='lsb')\n4660.0"},
    {"encode", (PyCFunction)(void (*)(void))encode, METH_FASTCALL | METH_KEYWORDS,
     "encode(type, value, /, order=None, clamp=False)\n--\n\n"
     "The bytes that stand for `value` in `type`, in the order the SMC takes them or in "
     "`order` ('msb', 'lsb'). Rounds to the nearest value of the type, ties to even, once: "
     "an int, Decimal or Fraction from its exact value, a float from its own, anything else "
     "from what float() makes of it. OverflowError for a value outside the type's range, unless "
     "clamp is true: then the nearest end. ValueError for NaN or an unknown type.\n\n"
     ">>> encode(ValueType.SP78, 30.5)\nb'\\x1e\\x80'\n"
     ">>> encode('fpe2', 20000, clamp=True).hex()\n'ffff'\n"
     ">>> encode('flt', 30.0).hex()\n'0000f041'"},
    {"decode_many", (PyCFunction)(void (*)(void))decode_many, METH_FASTCALL | METH_KEYWORDS,
     "decode_many(type, data, /, order=None, out=None)\n--\n\n"
     "The values of `type` (a ValueType or its code) in `data`, each exactly as decode() gives "
     "it: array('f') for the types a float32 holds every value of (fpXY, spXY, ui8, ui16, "
     "si8, si16, flag, flt), array('d') for ui32, si32 and ioft. `data` is either the bytes "
     "as the SMC delivers them, one value after another, a buffer of format 'B' (bytes, "
     "bytearray, a NumPy uint8 array), each value's bytes in `order` ('msb', 'lsb', or None "
     "for the type's own); or raw unsigned integers of the type's size, a buffer of format "
     "'H', 'I' or 'Q' (array('H'), a NumPy uint16 array, '>u2' too), read in their own byte "
     "order. A non-contiguous buffer of one dimension is read item by item. `out`, any "
     "writable contiguous buffer of format 'f' (or 'd') with room for the values, receives "
     "them from its start and is returned. ValueError for bytes that are no whole number of "
     "values, an order given to integers, a non-contiguous buffer of more dimensions, or an "
     "`out` too small or overlapping `data`; TypeError for another item format in `data` or "
     "`out`. numpy.frombuffer(result, numpy.float32) shares the result's memory.\n\n"
     ">>> from array import array\n"
     ">>> decode_many(ValueType.SP78, array('H', [0x1E80, 0xFF80])).tolist()\n[30.5, -0.5]\n"
     ">>> decode_many('fpe2', bytes.fromhex('1f40 0001')).tolist()\n[2000.0, 0.25]\n"
     ">>> decode_many('ui16', bytes.fromhex('cf2f'), order='lsb').tolist()\n[12239.0]\n"
     ">>> decode_many('ui32', bytes.fromhex('0001e240'))\narray('d', [123456.0])"},
    {"sp78_to_celsius", sp78_to_celsius, METH_O,
     "sp78_to_celsius(raw, /)\n--\n\n"
     "The sp78 temperature `raw` (an int of 16 bits, its bytes already assembled) in degrees "
     "Celsius. OverflowError for a number outside 0 to 65535.\n\n"
     ">>> sp78_to_celsius(0x1E80)\n30.5\n>>> sp78_to_celsius(0xFF80)\n-0.5"},
    {"fpe2_to_rpm", fpe2_to_rpm, METH_O,
     "fpe2_to_rpm(raw, /)\n--\n\n"
     "The fpe2 fan speed `raw` (an int of 16 bits, its bytes already assembled) in "
     "revolutions per minute. OverflowError for a number outside 0 to 65535.\n\n"
     ">>> fpe2_to_rpm(0x1F40)\n2000.0"},
    {NULL, NULL, 0, NULL},
};

/* The size of -1 says that the module keeps its state in C globals, here the class, the type table
   and the array template, and so cannot be instantiated several times. */
static struct PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "smc_format._smc_format",
    "Raw values of a Mac's System Management Controller in numbers and back, through the "
    "smc_format library.",
    -1,
    module_methods,
    NULL,
    NULL,
    NULL,
    NULL,
};

PyMODINIT_FUNC PyInit__smc_format(void);

PyMODINIT_FUNC PyInit__smc_format(void) {
    if (value_type_class != NULL) {
        PyErr_SetString(PyExc_ImportError, "smc_format._smc_format cannot be loaded twice");
        return NULL;
    }
    PyObject *module = PyModule_Create(&module_definition);
    if (module == NULL) {
        return NULL;
    }
    PyObject *array_module = NULL;
    PyObject *all_types = NULL;
    value_type_class = PyType_FromSpec(&value_type_spec);
    if (value_type_class == NULL || add_value_types() < 0) {
        goto failed;
    }
    all_types = PyTuple_New(value_type_count);
    if (all_types == NULL) {
        goto failed;
    }
    for (Py_ssize_t i = 0; i < value_type_count; ++i) {
        Py_INCREF((PyObject *)value_types[i]);
        PyTuple_SetItem(all_types, i, (PyObject *)value_types[i]);
    }
    array_module = PyImport_ImportModule("array");
    if (array_module == NULL) {
        goto failed;
    }
    float_array_template = PyObject_CallMethod(array_module, "array", "s[d]", "f", 0.0);
    double_array_template = PyObject_CallMethod(array_module, "array", "s[d]", "d", 0.0);
    Py_CLEAR(array_module);
    if (float_array_template == NULL || double_array_template == NULL) {
        goto failed;
    }
    int_zero = PyLong_FromLong(0);
    PyObject *ten = PyLong_FromLong(10);
    PyObject *digits = PyLong_FromLong(FRACTION_DIGITS);
    fraction_digits_scale =
        ten != NULL && digits != NULL ? PyNumber_Power(ten, digits, Py_None) : NULL;
    Py_XDECREF(ten);
    Py_XDECREF(digits);
    decimal_module_name = PyUnicode_InternFromString("decimal");
    fractions_module_name = PyUnicode_InternFromString("fractions");
    if (int_zero == NULL || fraction_digits_scale == NULL || decimal_module_name == NULL ||
        fractions_module_name == NULL) {
        goto failed;
    }
    Py_INCREF(value_type_class);
    if (PyModule_AddObject(module, "ValueType", value_type_class) < 0) {
        Py_DECREF(value_type_class);
        goto failed;
    }
    if (PyModule_AddObject(module, "VALUE_TYPES", all_types) < 0) {
        goto failed;
    }
    all_types = NULL;
    if (PyModule_AddStringConstant(module, "__version__", SMC_FORMAT_VERSION) < 0) {
        goto failed;
    }
    return module;

failed:
    Py_XDECREF(all_types);
    Py_XDECREF(array_module);
    Py_DECREF(module);
    return NULL;
}
