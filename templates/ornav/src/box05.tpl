// Box girder 5: as number 4 with a part B1 of constant thickness at each cantilever root.
// Defaults: about 35 m span, deck 12 m wide.
// Defaults in centimetres (the section designer offers them as metres).
name 单室斜腹板等厚根部
category 1
number 5

param H   200.0  // 梁高
param DS  25.0   // 顶板厚
param DX  22.0   // 底板厚
param D   30.0   // 顶板承托(高、宽)
param TW  600.0  // 箱顶宽(腹板顶外缘)
param BW  500.0  // 底板宽
param W   45.0   // 外腹板厚
param H1  18.0   // 悬臂端部厚
param H2  25.0   // 悬臂中部厚
param H3  45.0   // 悬臂根部厚
param CL  150.0  // 左悬臂内段长
param DL  100.0  // 左悬臂外段长
param CR  150.0  // 右悬臂内段长
param DR  100.0  // 右悬臂外段长
param B1  50.0   // 悬臂根部等厚段长

top #TW#+#CL#+#DL#+#CR#+#DR#+2*#B1#
bottom #BW#
height #H#

polygon 外轮廓
point 0-(#BW#/2) 0-#H#/2
point #BW#/2 0-#H#/2
point #TW#/2 #H#-#H3#-#H#/2
point #TW#/2+#B1# #H#-#H3#-#H#/2
point #TW#/2+#B1#+#CR# #H#-#H2#-#H#/2
point #TW#/2+#B1#+#CR#+#DR# #H#-#H1#-#H#/2
point #TW#/2+#B1#+#CR#+#DR# #H#-#H#/2
point 0-(#TW#/2+#B1#+#CL#+#DL#) #H#-#H#/2
point 0-(#TW#/2+#B1#+#CL#+#DL#) #H#-#H1#-#H#/2
point 0-(#TW#/2+#B1#+#CL#) #H#-#H2#-#H#/2
point 0-(#TW#/2+#B1#) #H#-#H3#-#H#/2
point 0-(#TW#/2) #H#-#H3#-#H#/2
point 0-(#BW#/2) 0-#H#/2
end

polygon 箱室1
point 0-((#BW#/2+(#TW#-#BW#)/2*(#DX#)/(#H#-#H3#)-#W#)) #DX#-#H#/2
point (#BW#/2+(#TW#-#BW#)/2*(#DX#)/(#H#-#H3#)-#W#) #DX#-#H#/2
point (#BW#/2+(#TW#-#BW#)/2*(#H#-#DS#-#D#)/(#H#-#H3#)-#W#) #H#-#DS#-#D#-#H#/2
point (#BW#/2+(#TW#-#BW#)/2*(#H#-#DS#-#D#)/(#H#-#H3#)-#W#)-#D# #H#-#DS#-#H#/2
point 0-((#BW#/2+(#TW#-#BW#)/2*(#H#-#DS#-#D#)/(#H#-#H3#)-#W#))+#D# #H#-#DS#-#H#/2
point 0-((#BW#/2+(#TW#-#BW#)/2*(#H#-#DS#-#D#)/(#H#-#H3#)-#W#)) #H#-#DS#-#D#-#H#/2
point 0-((#BW#/2+(#TW#-#BW#)/2*(#DX#)/(#H#-#H3#)-#W#)) #DX#-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+20
hdim BW 0-(#BW#/2) #BW#/2 0-#H#/2-20 below
vdim H 0-#H#/2 #H#/2 0-(#TW#/2+#B1#+#CL#+#DL#)-20 left
vdim DS #H#/2-#DS# #H#/2 0
vdim DX 0-#H#/2 0-#H#/2+#DX# 0
hdim D (#BW#/2+(#TW#-#BW#)/2*(#H#-#DS#-#D#)/(#H#-#H3#)-#W#)-#D# (#BW#/2+(#TW#-#BW#)/2*(#H#-#DS#-#D#)/(#H#-#H3#)-#W#) #H#/2-#DS#-#D#-10 below
hdim W (#BW#/2+(#TW#-#BW#)/2*(#H#/4)/(#H#-#H3#)-#W#) (#BW#/2+(#TW#-#BW#)/2*(#H#/4)/(#H#-#H3#)) 0-#H#/4
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+#B1#+#CR#+#DR#+10
vdim H2 #H#/2-#H2# #H#/2 #TW#/2+#B1#+#CR# left
vdim H3 #H#/2-#H3# #H#/2 #TW#/2+#B1# left
hdim DL 0-(#TW#/2+#B1#+#CL#+#DL#) 0-(#TW#/2+#B1#+#CL#) #H#/2-#H3#-15 below
hdim CL 0-(#TW#/2+#B1#+#CL#) 0-(#TW#/2+#B1#) #H#/2-#H3#-15 below
hdim CR #TW#/2+#B1# #TW#/2+#B1#+#CR# #H#/2-#H3#-15 below
hdim DR #TW#/2+#B1#+#CR# #TW#/2+#B1#+#CR#+#DR# #H#/2-#H3#-15 below
hdim B1 #TW#/2 #TW#/2+#B1# #H#/2-#H3#-15 below
